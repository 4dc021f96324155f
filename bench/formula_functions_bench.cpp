// lvREGEX through clsLorvane::Call against the regular-expression service called directly
// with the same pattern and text, so the ratio is what the function adds (defaults,
// conversions, the choice of result, the result Array). And lvCONCATULA against one
// lvSEARCH call with the operator criterion: it runs the engine three times, so about 3.
// Prints the ratios of the medians. Five repetitions, interleaved, aggregates only,
// unless told otherwise:
//
//   bench/formula_functions_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "formula/one_operator.h"
#include "hosting/instance.h"
#include "platform/regex_service.h"
#include "ratio_reporter.h"

namespace {

using lorvane::WorksheetValue;

// Words and spaces with a digit run every few words.
std::u16string SampleText(std::size_t length) {
  const char16_t* words[] = {u"cat", u"about 12", u"cold", u"dog", u"abc 7", u"card", u"x 2026", u"bead"};
  std::u16string text;
  for (std::size_t i = 0; text.size() < length; ++i) {
    text += words[(i * 5) % std::size(words)];
    text += u' ';
  }
  text.resize(length);
  return text;
}

struct Case {
  const char* name;
  std::u16string pattern;
  double return_type;
  bool replacing;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"first_position", u"\\d+", 1, false},
      {"count", u"\\d+", 4, false},
      {"all_texts", u"\\d+", 7, false},
      {"replace_all", u"\\d+", -1, true},
  };
  return cases;
}

std::unique_ptr<lorvane::clsLorvane> Instance() { return std::move(lorvane::CreateInstance().value()); }

void Function(benchmark::State& state, const Case& c, std::size_t length) {
  auto lorvane = Instance();
  // Looked up once, as a host does for a formula filled down a column.
  const lorvane::MethodSpec& method = *lorvane::FindMethod("lvREGEX");
  const WorksheetValue text = WorksheetValue::Text(SampleText(length));
  const WorksheetValue pattern = WorksheetValue::Text(c.pattern);
  const WorksheetValue replacement = c.replacing ? lorvane::TextValue(u"#") : WorksheetValue::Missing();
  std::vector<WorksheetValue> args = {text, pattern, WorksheetValue::Missing(), replacement,
                                      WorksheetValue::Number(c.return_type), WorksheetValue::Missing()};
  for (auto _ : state) {
    // Only the defaults written back need resetting; the text is not copied per call.
    args[2] = WorksheetValue::Missing();
    args[5] = WorksheetValue::Missing();
    auto result = lorvane->Call(method, args);
    benchmark::DoNotOptimize(result);
  }
}

// What the function needs of the service for the same result, done directly.
void Service(benchmark::State& state, const Case& c, std::size_t length) {
  const std::u16string text = SampleText(length);
  const bool global = c.return_type != 1;
  for (auto _ : state) {
    lorvane::platform::RegexService regex;
    regex.SetIgnoreCase(false);
    regex.SetGlobal(global);
    regex.SetPattern(c.pattern);
    if (!regex.Test(text).value()) continue;
    auto matches = regex.Execute(text);
    benchmark::DoNotOptimize(matches);
    if (c.replacing) {
      auto changed = regex.Replace(text, u"#");
      benchmark::DoNotOptimize(changed);
    }
  }
}

void Concatula(benchmark::State& state) {
  auto lorvane = Instance();
  for (auto _ : state) {
    std::vector<WorksheetValue> args = {lorvane::TextValue(u"=12.5*-3")};
    auto result = lorvane->Call("lvCONCATULA", args);
    benchmark::DoNotOptimize(result);
  }
}

void OneSearch(benchmark::State& state) {
  auto lorvane = Instance();
  for (auto _ : state) {
    std::vector<WorksheetValue> args = {lorvane::TextValue(u"12.5*-3"),
                                        WorksheetValue::Text(std::u16string(lorvane::formula::kOperatorCriterion)),
                                        WorksheetValue::Missing(), WorksheetValue::Number(3)};
    args.resize(10, WorksheetValue::Missing());
    auto result = lorvane->Call("lvSEARCH", args);
    benchmark::DoNotOptimize(result);
  }
}

std::string Name(const char* side, const Case& c, std::size_t length) { return SideName(side, c.name, length); }

constexpr std::size_t kLengths[] = {10000, 20};

}  // namespace

int main(int argc, char** argv) {
  for (std::size_t length : kLengths) {
    for (const Case& c : Cases()) {
      benchmark::RegisterBenchmark(Name("lvREGEX", c, length).c_str(), Function, c, length);
      benchmark::RegisterBenchmark(Name("service", c, length).c_str(), Service, c, length);
    }
  }
  benchmark::RegisterBenchmark("lvCONCATULA", Concatula);
  benchmark::RegisterBenchmark("lvSEARCH_operator", OneSearch);
  InitializeForMedians(argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nlvREGEX / the service directly (ratio of the medians):\n");
  for (std::size_t length : kLengths)
    for (const Case& c : Cases())
      reporter.PrintRatio(std::string(c.name) + ", " + std::to_string(length) + " units", Name("lvREGEX", c, length),
                          Name("service", c, length));
  std::printf("\nlvCONCATULA / one lvSEARCH with the operator criterion:\n");
  reporter.PrintRatio("'=12.5*-3'", "lvCONCATULA", "lvSEARCH_operator");
  benchmark::Shutdown();
  return 0;
}
