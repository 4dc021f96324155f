// Speed of the fuzzy comparison, one core.
//
// On the shared name pairs: pairs per second of the literal common-text search (the
// reference), of the production FindCommonText, and of lvFUZZYCOMPARE with return type 3
// and every optional argument omitted (so with the out-of-order passes), each with its
// ratio to the reference. Then the growth of one search on random texts over 4 and over
// 26 letters, as time per comparison or "budget reached", and the time of a search and of
// a comparison on passages of prose of 500 to 5,000 characters.
//
// Five repetitions, interleaved, medians only, unless the command line says otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../tests/fuzzy/literal_common_text.h"
#include "../tests/fuzzy/name_pairs.h"
#include "component/cls_lorvane.h"
#include "fuzzy/common_text_search.h"
#include "hosting/instance.h"
#include "ratio_reporter.h"

namespace {

using lorvane::WorksheetValue;
using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

const Pairs& NamePairs() {
  static const Pairs pairs = lorvane::testdata::ReadNamePairs();
  return pairs;
}

// The longer text first, as the comparison calls the search.
const Pairs& SearchPairs() {
  static const Pairs pairs = [] {
    Pairs ordered = NamePairs();
    for (auto& [a, b] : ordered)
      if (a.size() < b.size()) std::swap(a, b);
    return ordered;
  }();
  return pairs;
}

void Literal(benchmark::State& state) {
  std::size_t total = 0;
  for (auto _ : state)
    for (const auto& [a, b] : SearchPairs()) total += lorvane::literal::FindCommonText(a, b).size();
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(SearchPairs().size()));
}

void Production(benchmark::State& state) {
  std::size_t total = 0;
  for (auto _ : state)
    for (const auto& [a, b] : SearchPairs()) total += lorvane::fuzzy::FindCommonText(a, b)->size();
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(SearchPairs().size()));
}

void FuzzyCompareScore(benchmark::State& state) {
  auto lorvane = std::move(lorvane::CreateInstance().value());
  const lorvane::MethodSpec& method = *lorvane::FindMethod("lvFUZZYCOMPARE");
  std::vector<std::vector<WorksheetValue>> calls;
  for (const auto& [a, b] : NamePairs()) {
    calls.push_back({WorksheetValue::Text(a), WorksheetValue::Text(b), WorksheetValue::Number(3)});
    calls.back().resize(method.params.size(), WorksheetValue::Missing());
  }
  double total = 0;
  for (auto _ : state)
    for (auto& args : calls) total += lorvane->Call(method, args)->number();
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls.size()));
}

std::u16string RandomText(std::mt19937& rng, int letters, int length) {
  std::u16string text(static_cast<std::size_t>(length), u'A');
  for (char16_t& unit : text) unit = static_cast<char16_t>(u'A' + rng() % static_cast<unsigned>(letters));
  return text;
}

// The median time of one search over a few random pairs of the given kind.
void PrintGrowth() {
  std::printf("\nGrowth of one FindCommonText on random texts (median of the pairs; default limits)\n");
  std::printf("%8s  %-30s %-30s\n", "length", "4 letters", "26 letters");
  for (const int length : {20, 60, 200, 1000, 5000}) {
    std::printf("%8d", length);
    for (const int letters : {4, 26}) {
      std::mt19937 rng(static_cast<unsigned>(length * 100 + letters));
      const int pairs = length <= 200 ? 9 : (length <= 1000 ? 5 : 3);
      const int repeats = length <= 60 ? 200 : 1;
      std::vector<double> times;
      std::vector<uint64_t> steps;
      int over = 0;
      for (int p = 0; p < pairs; ++p) {
        const std::u16string a = RandomText(rng, letters, length), b = RandomText(rng, letters, length);
        const auto start = std::chrono::steady_clock::now();
        bool ok = true;
        for (int r = 0; r < repeats; ++r) ok = lorvane::fuzzy::FindCommonText(a, b).ok() && ok;
        const auto stop = std::chrono::steady_clock::now();
        steps.push_back(lorvane::fuzzy::LastSearchStatistics().steps);
        if (!ok) ++over;
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count() / repeats);
      }
      std::sort(times.begin(), times.end());
      std::sort(steps.begin(), steps.end());
      char cell[64];
      if (over * 2 > pairs)
        std::snprintf(cell, sizeof cell, "budget reached (%d/%d)", over, pairs);
      else
        std::snprintf(cell, sizeof cell, "%.4g ms, %.3g steps%s", times[times.size() / 2],
                      static_cast<double>(steps[steps.size() / 2]), over ? " (some over)" : "");
      std::printf("  %-30s", cell);
      std::fflush(stdout);
    }
    std::printf("\n");
  }
}

// Passages of English prose: the licence texts that every Debian system carries, with
// runs of white space made one space.
// Each file is read once.
std::u16string Passage(const char* name, std::size_t offset, std::size_t length) {
  static std::map<std::string, std::string> texts;
  auto [at, added] = texts.try_emplace(name);
  if (added) {
    std::ifstream file(std::string("/usr/share/common-licenses/") + name);
    std::string word;
    while (file >> word) at->second += word + ' ';
  }
  const std::string text = at->second.substr(std::min(offset, at->second.size()), length);
  return std::u16string(text.begin(), text.end());
}

// lvFUZZYCOMPARE (return type 3, every optional argument omitted, so with the
// out-of-order passes) and one FindCommonText on pairs of passages from different
// licences: the median time per comparison, or how many reached a limit.
void PrintProse() {
  struct Source {
    const char* first;
    std::size_t first_offset;
    const char* second;
    std::size_t second_offset;
  };
  const Source sources[] = {{"GPL-3", 1000, "GPL-2", 1000},
                            {"GPL-3", 5000, "Apache-2.0", 3000},
                            {"LGPL-2.1", 2000, "MPL-2.0", 2000},
                            {"GPL-3", 20000, "GPL-3", 30000}};
  if (Passage("GPL-3", 0, 10).empty()) return;
  auto lorvane = std::move(lorvane::CreateInstance().value());
  const lorvane::MethodSpec& method = *lorvane::FindMethod("lvFUZZYCOMPARE");
  std::printf("\nPassages of prose, median of %zu pairs (default limits)\n", std::size(sources));
  std::printf("%8s  %-34s %-34s\n", "length", "FindCommonText", "lvFUZZYCOMPARE type 3");
  for (const std::size_t length : {500, 1000, 2000, 4000, 5000}) {
    std::vector<double> search_ms, compare_ms;
    std::vector<uint64_t> steps;
    int search_over = 0, compare_over = 0;
    for (const Source& source : sources) {
      const std::u16string a = Passage(source.first, source.first_offset, length);
      const std::u16string b = Passage(source.second, source.second_offset, length);
      auto start = std::chrono::steady_clock::now();
      if (!lorvane::fuzzy::FindCommonText(a, b).ok()) ++search_over;
      search_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      steps.push_back(lorvane::fuzzy::LastSearchStatistics().steps);
      std::vector<WorksheetValue> args = {WorksheetValue::Text(a), WorksheetValue::Text(b), WorksheetValue::Number(3)};
      args.resize(method.params.size(), WorksheetValue::Missing());
      start = std::chrono::steady_clock::now();
      if (lorvane->Call(method, args)->number() < 0) ++compare_over;
      compare_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(search_ms.begin(), search_ms.end());
    std::sort(compare_ms.begin(), compare_ms.end());
    std::sort(steps.begin(), steps.end());
    const auto median = [](const std::vector<double>& v) { return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2; };
    char search[64], compare[64];
    std::snprintf(search, sizeof search, "%.4g ms, %.3g steps%s", median(search_ms),
                  static_cast<double>(steps[steps.size() / 2]), search_over ? " (some over)" : "");
    std::snprintf(compare, sizeof compare, "%.4g ms%s", median(compare_ms),
                  compare_over ? (" (" + std::to_string(compare_over) + " reached a limit)").c_str() : "");
    std::printf("%8zu  %-34s %-34s\n", length, search, compare);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (NamePairs().empty()) {
    std::fprintf(stderr, "The shared name pairs are not there (../shared/data/name-pairs.tsv)\n");
    return 1;
  }
  benchmark::RegisterBenchmark("Literal", Literal)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FindCommonText", Production)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("lvFUZZYCOMPARE_type3", FuzzyCompareScore)->Unit(benchmark::kMillisecond);
  InitializeForMedians(argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  auto rate_of = [&](const std::string& name) {
    for (const std::string& full : {name, name + "/repeats:5"}) {
      const benchmark::UserCounters* counters = reporter.CountersOf(full);
      if (counters != nullptr && counters->count("items_per_second")) return counters->at("items_per_second").value;
    }
    return 0.0;
  };
  std::printf("\nName pairs (%zu), pairs per second, one core (medians):\n", NamePairs().size());
  const double literal = rate_of("Literal");
  for (const char* name : {"Literal", "FindCommonText", "lvFUZZYCOMPARE_type3"}) {
    const double rate = rate_of(name);
    std::printf("  %-22s %12.0f   %6.2f x the literal search\n", name, rate, literal > 0 ? rate / literal : 0.0);
  }
  PrintGrowth();
  PrintProse();
  benchmark::Shutdown();
  return 0;
}
