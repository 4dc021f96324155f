// Single calls through clsLorvane::Call, as `lorvane call`, Calc and Python scalars make
// them, on short cells with the same other arguments call after call: an instance that
// keeps their preparation (PreparedCallCache) against one that takes every function's
// general way. At the end it prints, for each call, the ratio of the kept way's median
// time to the general way's (0.5: twice as fast).
//
//   bench/single_call_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/instance.h"
#include "ratio_reporter.h"

namespace {

using lorvane::WorksheetValue;

WorksheetValue T(std::u16string_view text) { return lorvane::TextValue(text); }
WorksheetValue N(double number) { return WorksheetValue::Number(number); }
WorksheetValue List(std::vector<WorksheetValue> values) {
  return WorksheetValue::Array(lorvane::ArrayValue::OneDimensional(std::move(values)));
}

// Twenty-character cells, one per call in turn.
const std::vector<std::u16string>& Cells() {
  static const std::vector<std::u16string> cells = {u"Anna Smith 12 London", u"Peter Nordmann Oslo ",
                                                    u"Maria Garcia 7 Rome ", u"Yuki Tanaka 345 Kyot",
                                                    u"Olof Jonsson Malmo 9"};
  return cells;
}

struct Case {
  const char* label;
  const char* function;
  // The arguments with `cell` in its place.
  std::vector<WorksheetValue> (*args)(const std::u16string& cell);
};

const Case kCases[] = {
    {"lvEXCLUDE(cell, \"a\")", "lvEXCLUDE", [](const std::u16string& c) { return std::vector{List({T(c), T(u"a")})}; }},
    {"lvEXCLUDE(cell, 10 vowels)", "lvEXCLUDE",
     [](const std::u16string& c) {
       std::vector<WorksheetValue> list = {T(c)};
       for (const char16_t* v : {u"a", u"e", u"i", u"o", u"u", u"A", u"E", u"I", u"O", u"U"}) list.push_back(T(v));
       return std::vector{List(std::move(list))};
     }},
    {"lvEXTRACTNUM(cell, \"1\", \"2\")", "lvEXTRACTNUM",
     [](const std::u16string& c) { return std::vector{List({T(c), T(u"1"), T(u"2")})}; }},
    {"lvREGEX(cell, \"[0-9]+\", , \"#\", -1)", "lvREGEX",
     [](const std::u16string& c) { return std::vector{T(c), T(u"[0-9]+"), WorksheetValue::Missing(), T(u"#"), N(-1)}; }},
    {"lvFINDR(\" \", cell)", "lvFINDR", [](const std::u16string& c) { return std::vector{T(u" "), T(c)}; }},
    {"lvSUBSTITUTER(cell, \" \", \"_\")", "lvSUBSTITUTER",
     [](const std::u16string& c) { return std::vector{T(c), T(u" "), T(u"_")}; }},
    {"lvFUZZYCOMPARE(cell, \"Anna Smith\", 5)", "lvFUZZYCOMPARE",
     [](const std::u16string& c) { return std::vector{T(c), T(u"Anna Smith"), N(5)}; }},
    {"lvCONCATULA(cell)", "lvCONCATULA", [](const std::u16string&) { return std::vector{T(u"=12*3.5")}; }},
};

// Calls `function` with each list of `calls` in turn (padded to its parameters), on an
// instance that keeps preparations or not.
void RunCalls(benchmark::State& state, const char* function, bool kept, std::vector<std::vector<WorksheetValue>> calls) {
  auto lorvane = std::move(lorvane::CreateInstance().value());
  lorvane->UsePreparedCalls(kept);
  const lorvane::MethodSpec& method = *lorvane::FindMethod(function);
  for (std::vector<WorksheetValue>& call : calls) call.resize(method.params.size(), WorksheetValue::Missing());
  std::vector<WorksheetValue> args;
  std::size_t next = 0;
  for (auto _ : state) {
    args = calls[next];
    next = next + 1 == calls.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(lorvane->Call(method, args));
  }
}

void BM_Call(benchmark::State& state, const Case& c, bool kept) {
  std::vector<std::vector<WorksheetValue>> calls;
  for (const std::u16string& cell : Cells()) calls.push_back(c.args(cell));
  RunCalls(state, c.function, kept, std::move(calls));
}

// lvFUZZYCOMPARE(cell, other cell, 5) with both cells new in every call of a long run: the
// cache finds nothing kept and prepares nothing, what it costs then.
void BM_FreshPairs(benchmark::State& state, bool kept) {
  std::vector<std::vector<WorksheetValue>> calls;
  for (int i = 0; i < 256; ++i) {
    const std::u16string& cell = Cells()[i % Cells().size()];
    std::u16string other = cell.substr(0, 8);
    for (int n = i; n > 0; n /= 10) other.push_back(static_cast<char16_t>(u'0' + n % 10));
    calls.push_back({T(cell), T(other), N(5)});
  }
  RunCalls(state, "lvFUZZYCOMPARE", kept, std::move(calls));
}

constexpr const char* kFreshLabel = "lvFUZZYCOMPARE(cell, other cell, 5), all new";

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("kept/") + c.label).c_str(), BM_Call, c, true);
    benchmark::RegisterBenchmark((std::string("general/") + c.label).c_str(), BM_Call, c, false);
  }
  benchmark::RegisterBenchmark((std::string("kept/") + kFreshLabel).c_str(), BM_FreshPairs, true);
  benchmark::RegisterBenchmark((std::string("general/") + kFreshLabel).c_str(), BM_FreshPairs, false);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nkept preparation / general way (medians):\n");
  for (const Case& c : kCases)
    reporter.PrintRatio(c.label, std::string("kept/") + c.label, std::string("general/") + c.label);
  reporter.PrintRatio(kFreshLabel, std::string("kept/") + kFreshLabel, std::string("general/") + kFreshLabel);
  benchmark::Shutdown();
  return 0;
}
