// The criteria functions against PCRE2 matching the same pattern over the same text
// directly, on a 10,000-character text and on a 20-character cell called 100,000 times.
//
// Each case runs both through clsLorvane::Call ("engine") and as the bare PCRE2 match
// loop that the result needs ("pcre2": the first match for return type 1, the first
// three for word 3, every match otherwise; JIT-compiled once, JavaScript's rule after an
// empty match), in alternating
// batches. At the end the program prints, per case, the median time of one call of each
// and their ratio; the target is at most 1.5 on the long text and on the short cell
// alike. An engine call includes what a host's call costs the component: the
// dispatch, the defaults written back into the omitted arguments (which the loop omits
// again before each call), the pattern built from the criteria and the result value.
// The rows "20 chars column/" call the short cell as one row of a column instead: the
// body that the method prepared once for the fixed arguments, run through
// clsLorvane::CallColumn, as `lorvane apply` and the Python package's .map run them.
//
//   build/bench/criteria_search_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#define PCRE2_CODE_UNIT_WIDTH 16
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/instance.h"
#include "ratio_reporter.h"

namespace lorvane {
namespace {

// Words from a small vocabulary, one space between them, to 10,000 characters; the
// find text of return type 1 ("needle") stands only at the end, so that finding it
// scans the whole text.
std::u16string LongText() {
  const char16_t* words[] = {u"alpha", u"beta", u"gamma", u"delta", u"epsilon", u"zeta", u"eta", u"theta"};
  std::u16string text;
  for (std::size_t i = 0; text.size() < 10000 - 7; ++i) {
    text += words[i % 8];
    text += u' ';
  }
  text.resize(10000 - 7, u'x');
  text += u" needle";
  return text;
}

const std::u16string kShortCell = u"alpha beta needle de";  // 20 characters

// The direct reference: PCRE2 with the service's compile options, JIT-compiled and
// called through its fast path.
class DirectPcre2 {
 public:
  DirectPcre2(std::u16string_view pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    compile_ = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(compile_, PCRE2_NEWLINE_LF);
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(pattern.data()), pattern.size(),
                          PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY | PCRE2_MATCH_UNSET_BACKREF |
                              PCRE2_ALLOW_EMPTY_CLASS | PCRE2_UCP | PCRE2_NEVER_UTF,
                          &error, &offset, compile_);
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~DirectPcre2() {
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
    pcre2_compile_context_free(compile_);
  }
  DirectPcre2(const DirectPcre2&) = delete;
  DirectPcre2& operator=(const DirectPcre2&) = delete;

  // The number of matches, at most `wanted` of them.
  std::size_t Matches(std::u16string_view text, std::size_t wanted) {
    std::size_t count = 0, start = 0;
    const auto subject = reinterpret_cast<PCRE2_SPTR16>(text.data());
    while (start <= text.size() &&
           pcre2_jit_match(code_, subject, text.size(), start, 0, data_, nullptr) >= 0) {
      if (++count == wanted) break;
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
      start = ovector[1] == ovector[0] ? ovector[1] + 1 : ovector[1];
    }
    return count;
  }

 private:
  pcre2_compile_context* compile_ = nullptr;
  pcre2_code* code_ = nullptr;
  pcre2_match_data* data_ = nullptr;
};

struct Case {
  std::string name;
  std::string function;
  std::vector<WorksheetValue> args;  // the given ones; the rest are omitted
  std::u16string pattern;            // the pattern the engine builds from them
  std::size_t matches_needed;        // how many matches the result needs
};

constexpr std::size_t kEveryMatch = static_cast<std::size_t>(-1);

std::vector<Case> Cases(const std::u16string& text) {
  const WorksheetValue t = TextValue(text);
  return {
      {"lvSEARCH type 1", "lvSEARCH", {t, TextValue(u"needle")}, u"needle", 1},
      {"lvSEARCH type 9", "lvSEARCH", {t, TextValue(u" "), WorksheetValue::Missing(), WorksheetValue::Number(9)},
       u" ", kEveryMatch},
      {"lvSEARCH type 18", "lvSEARCH", {t, TextValue(u" "), WorksheetValue::Missing(), WorksheetValue::Number(18)},
       u" ", kEveryMatch},
      {"lvCOUNTINCELL", "lvCOUNTINCELL", {t, TextValue(u" ")}, u" ", kEveryMatch},
      {"lvREPLACE replace_all", "lvREPLACE",
       {t, TextValue(u" "), TextValue(u"_"), WorksheetValue::Missing(), WorksheetValue::Boolean(true)}, u" ", kEveryMatch},
      // Word 3 ends at the third separator.
      {"lvGETWORD word 3", "lvGETWORD", {t, WorksheetValue::Number(3)}, u"( {1,}|\t{1,})", 3},
  };
}

// How the engine is called: one call as a host makes it (clsLorvane::Call, every argument
// looked at), or a row of a column whose other arguments stay the same (the body that
// the method prepared for the column, as `lorvane apply` and the Python package call it).
enum class Way { kCall, kColumn };

// One case: engine calls and direct matches in alternating batches of `batch`, so that
// both see the same machine load, which on a shared machine changes from one second to
// the next. Reports the time of one call of each and their ratio.
void Paired(benchmark::State& state, const Case& c, const std::u16string& text, int batch, Way way) {
  using Clock = std::chrono::steady_clock;
  auto lorvane = std::move(CreateInstance().value());
  const MethodSpec& method = *FindMethod(c.function);
  std::vector<WorksheetValue> args = c.args;
  args.resize(method.params.size(), WorksheetValue::Missing());
  DirectPcre2 regex(c.pattern);
  // The omitted arguments get their defaults written back; the loop omits them again,
  // walking them by pointer so that the harness adds as little as it can to the engine's
  // side.
  WorksheetValue* const omitted = args.data() + c.args.size();
  WorksheetValue* const end = args.data() + args.size();
  std::unique_ptr<ColumnBody> column;
  if (way == Way::kColumn) {
    column = method.prepare_column(args, 0);
    if (!column) {
      state.SkipWithError("the method prepares no body for these arguments");
      return;
    }
  }
  const WorksheetValue cell = args[0];
  Clock::duration engine{}, direct{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (way == Way::kColumn) {
      for (int i = 0; i < batch; ++i) {
        Outcome<WorksheetValue> result = lorvane->CallColumn(method, *column, cell);
        benchmark::DoNotOptimize(result);
      }
    } else {
      for (int i = 0; i < batch; ++i) {
        for (WorksheetValue* a = omitted; a != end; ++a) a->AssignMissing();
        Outcome<WorksheetValue> result = lorvane->Call(method, args);
        benchmark::DoNotOptimize(result);
      }
    }
    const Clock::time_point middle = Clock::now();
    for (int i = 0; i < batch; ++i) benchmark::DoNotOptimize(regex.Matches(text, c.matches_needed));
    engine += middle - start;
    direct += Clock::now() - middle;
  }
  const double calls = static_cast<double>(state.iterations()) * batch;
  const double engine_us = std::chrono::duration<double, std::micro>(engine).count() / calls;
  const double direct_us = std::chrono::duration<double, std::micro>(direct).count() / calls;
  state.counters["engine_us"] = engine_us;
  state.counters["pcre2_us"] = direct_us;
  state.counters["ratio"] = engine_us / direct_us;
}

// The median times of one call and their ratio, per case, as a table.
void PrintRatios(const RatioReporter& reporter, const std::vector<std::string>& names) {
  constexpr double kTarget = 1.5;
  std::printf("\n%-36s %14s %14s %8s %8s\n", "case (medians)", "engine", "pcre2", "ratio", "target");
  for (const std::string& name : names) {
    const benchmark::UserCounters* counters = reporter.CountersOf(name);
    if (counters == nullptr) continue;
    std::printf("%-36s %11.3f us %11.3f us %8.2f %8.1f\n", name.substr(0, name.find("/iterations")).c_str(),
                counters->at("engine_us").value, counters->at("pcre2_us").value, counters->at("ratio").value,
                kTarget);
  }
}

}  // namespace
}  // namespace lorvane

int main(int argc, char** argv) {
  using namespace lorvane;
  static const std::u16string long_text = LongText();
  static const std::vector<Case> long_cases = Cases(long_text);
  static const std::vector<Case> short_cases = Cases(kShortCell);
  std::vector<std::string> names;
  for (const Case& c : long_cases) {
    names.push_back("10000 chars/" + c.name);
    benchmark::RegisterBenchmark(names.back().c_str(), Paired, c, long_text, 1, Way::kCall);
  }
  // 1,000 iterations of 100 calls: the cell is called 100,000 times, as single calls and
  // as the rows of a column.
  for (const auto& [prefix, way] : {std::pair{"20 chars/", Way::kCall}, std::pair{"20 chars column/", Way::kColumn}}) {
    for (const Case& c : short_cases) {
      if (way == Way::kColumn && FindMethod(c.function)->prepare_column == nullptr) continue;
      names.push_back(prefix + c.name + "/iterations:1000");
      benchmark::RegisterBenchmark((prefix + c.name).c_str(), Paired, c, kShortCell, 100, way)->Iterations(1000);
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter, names);
  benchmark::Shutdown();
  return 0;
}
