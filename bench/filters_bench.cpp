// Throughput of the four filter functions on a 1,000,000-character text with 10 items
// (and the plain ones with 1,000), through clsLorvane::Call as a host calls them.
//
// MB/s counts one byte per character of the text (its size as ASCII), the stricter of
// the two readings (the text is held as UTF-16, two bytes a character). At the end it
// prints, for each, the ratio of its median time to that of a plain pass that copies the
// text less one code unit (BM_Reference): 10 means ten times the time of that pass.
//
//   bench/filters_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "component/cls_lorvane.h"
#include "filters/filter_engines.h"
#include "hosting/instance.h"
#include "ratio_reporter.h"

namespace {

using lorvane::WorksheetValue;

constexpr std::size_t kTextLength = 1000000;

// Words, numbers in several forms and punctuation, as a column of product notes holds.
const std::u16string& Text() {
  static const std::u16string text = [] {
    const std::u16string pieces[] = {u"the ",    u"quick ",  u"brown ", u"fox ",    u"and ",  u"Total: ",
                                     u"(45.10) ", u"1.5E+3 ", u"m, ",    u"items ",  u"12 ",   u"price ",
                                     u"$1,234 ", u"ending ", u"Each ",  u"-7 ",     u"kg; ",  u"lorem "};
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::u16string out;
    while (out.size() < kTextLength) out += pieces[pick(random)];
    out.resize(kTextLength);
    return out;
  }();
  return text;
}

// The text and `items` items: the ten below, then made-up words of three to six letters.
std::vector<WorksheetValue> Arguments(std::size_t items) {
  std::vector<WorksheetValue> list = {WorksheetValue::Text(Text())};
  for (const char16_t* item : {u"the", u"and", u"ing", u"e", u", ", u"12", u"Total", u"qu", u"(", u"x"})
    if (list.size() <= items) list.push_back(lorvane::TextValue(item));
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(u'a', u'z'), length(3, 6);
  while (list.size() <= items) {
    std::u16string word(static_cast<std::size_t>(length(random)), u'a');
    for (char16_t& ch : word) ch = static_cast<char16_t>(letter(random));
    list.push_back(WorksheetValue::Text(word));
  }
  return {WorksheetValue::Array(lorvane::ArrayValue::OneDimensional(std::move(list)))};
}

std::u16string ReferencePass(const std::u16string& text) {
  std::u16string out(text.size(), u'\0');
  out.resize(static_cast<std::size_t>(std::remove_copy(text.begin(), text.end(), out.begin(), u'e') - out.begin()));
  return out;
}

void CountText(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTextLength));
}

void BM_Reference(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReferencePass(Text()));
  CountText(state);
}

void BM_Filter(benchmark::State& state, const char* function) {
  auto lorvane = std::move(lorvane::CreateInstance().value());
  std::vector<WorksheetValue> args = Arguments(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto result = lorvane->Call(function, args);
    if (!result.ok()) {
      state.SkipWithError("the call failed");
      break;
    }
    benchmark::DoNotOptimize(result);
  }
  CountText(state);
}

BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond);
// 10 items in each mode; 1,000 items for the plain modes, to show that the number of
// items hardly matters.
BENCHMARK_CAPTURE(BM_Filter, lvEXCLUDE, "lvEXCLUDE")->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, lvEXCLUDENOTNUM, "lvEXCLUDENOTNUM")->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, lvEXTRACT, "lvEXTRACT")->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, lvEXTRACTNUM, "lvEXTRACTNUM")->Arg(10)->Unit(benchmark::kMillisecond);

// One list held to each way of finding its items (filters/item_search.h), on the same
// text, a cell of names at a time: what the way that a list takes gains over the automaton
// that every list could take, once built (its building is left out: it is made once).
const std::vector<std::u16string>& NameCells() {
  static const std::vector<std::u16string> cells = [] {
    const std::u16string first[] = {u"Anna", u"Peter", u"Maria", u"John", u"Li", u"Olof", u"J\u00f6nsson"};
    const std::u16string last[] = {u"Smith", u"Jones", u"Garcia", u"Wei", u"Tanaka", u"Rossi", u"Silva"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, 6);
    std::vector<std::u16string> out;
    for (int k = 0; k < 10000; ++k) out.push_back(first[pick(random)] + u" " + last[pick(random)]);
    return out;
  }();
  return cells;
}

void BM_Way(benchmark::State& state, bool exclude, std::vector<std::u16string_view> items, lorvane::ItemSearch way) {
  const auto filter = exclude ? lorvane::PreparedFilter::Exclusion(items, way)
                              : lorvane::PreparedFilter::Extraction(items, way);
  std::u16string storage;
  for (auto _ : state) {
    for (const std::u16string& cell : NameCells()) {
      auto result = filter->Run(cell, false, u'.', std::move(storage));
      storage = std::move(result).value();
      benchmark::DoNotOptimize(storage);
    }
  }
}

using lorvane::ItemSearch;
const std::vector<std::u16string_view> kOneUnit = {u"a"};
const std::vector<std::u16string_view> kVowels = {u"a", u"e", u"i", u"o", u"u", u"A", u"E", u"I", u"O", u"U"};
const std::vector<std::u16string_view> kWords = {u"Smith", u"Jones", u" "};
BENCHMARK_CAPTURE(BM_Way, exclude_unit_set, true, kOneUnit, ItemSearch::kUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Way, exclude_unit_automaton, true, kOneUnit, ItemSearch::kAutomaton)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Way, extract_vowels_set, false, kVowels, ItemSearch::kUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Way, extract_vowels_automaton, false, kVowels, ItemSearch::kAutomaton)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Way, exclude_words_few, true, kWords, ItemSearch::kFewItems)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Way, exclude_words_automaton, true, kWords, ItemSearch::kAutomaton)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nTime against the reference pass (medians):\n");
  for (const char* run : {"lvEXCLUDE/10", "lvEXCLUDE/1000", "lvEXCLUDENOTNUM/10", "lvEXTRACT/10", "lvEXTRACT/1000",
                          "lvEXTRACTNUM/10"})
    reporter.PrintRatio(run, std::string("BM_Filter/") + run, "BM_Reference");
  std::printf("\nEach way against the automaton on the same list, cell by cell (medians):\n");
  for (const auto& [label, way, automaton] :
       {std::tuple{"one unit excluded: unit set", "exclude_unit_set", "exclude_unit_automaton"},
        std::tuple{"ten vowels extracted: unit set", "extract_vowels_set", "extract_vowels_automaton"},
        std::tuple{"three words excluded: few items", "exclude_words_few", "exclude_words_automaton"}})
    reporter.PrintRatio(label, std::string("BM_Way/") + way, std::string("BM_Way/") + automaton);
  benchmark::Shutdown();
  return 0;
}
