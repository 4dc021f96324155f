// Speed of lvFUZZYVLOOKUP, one core: a column of lookups of misspelt names into a table of
// 10,000 clean names (generated_names.h), against scoring every row of the table for each
// lookup (the same scorer, the index's bounds unused). Both sides must give the same row
// for every lookup; the ratio of their times is printed at the end (target: the scoring
// of every row at least 20 times slower). Also the first call in a new instance, which
// prepares the table.
//
// Five repetitions, interleaved, medians only, unless the command line says otherwise.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/instance.h"
#include "component/values/text_primitives.h"
#include "fuzzy/fuzzy_key_index.h"
#include "generated_names.h"
#include "ratio_reporter.h"

namespace {

using lorvane::WorksheetValue;

constexpr std::size_t kRows = 10'000;
constexpr std::size_t kLookups = 200;

struct Data {
  std::vector<std::u16string> names = lorvane::benchdata::CleanNames(kRows);
  std::vector<std::u16string> lookups = lorvane::benchdata::MisspeltNames(names, kLookups);
  WorksheetValue table;
  Data() {
    std::vector<WorksheetValue> cells;
    for (std::size_t r = 0; r < kRows; ++r) {
      cells.push_back(WorksheetValue::Text(names[r]));
      cells.push_back(WorksheetValue::Number(static_cast<double>(r + 1)));
    }
    table = WorksheetValue::Array(lorvane::ArrayValue::TwoDimensional(kRows, 2, std::move(cells)));
  }
};

const Data& TheData() {
  static const Data data;
  return data;
}

// The rows that each side gives, 0 for #N/A: the side that runs later checks them against
// the other's.
void Agree(std::vector<double>& mine, const std::vector<double>& rows, const std::vector<double>& other) {
  mine = rows;
  if (!other.empty() && rows != other) {
    std::fprintf(stderr, "lvFUZZYVLOOKUP and the scoring of every row disagree\n");
    std::exit(1);
  }
}
std::vector<double> indexed_rows, every_row_rows;

void VLookupColumn(benchmark::State& state) {
  const Data& data = TheData();
  auto lorvane = std::move(lorvane::CreateInstance().value());
  const lorvane::MethodSpec& method = *lorvane::FindMethod("lvFUZZYVLOOKUP");
  std::vector<double> rows;
  for (auto _ : state) {
    rows.clear();
    for (const std::u16string& lookup : data.lookups) {
      std::vector<WorksheetValue> args = {WorksheetValue::Text(lookup), data.table, WorksheetValue::Number(2)};
      args.resize(method.params.size(), WorksheetValue::Missing());
      const WorksheetValue result = *lorvane->Call(method, args);
      rows.push_back(result.is_number() ? result.number() : 0);
    }
    benchmark::DoNotOptimize(rows.data());
  }
  Agree(indexed_rows, rows, every_row_rows);
  state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(kLookups * state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// One lookup in a new instance: the table prepared, then searched.
void VLookupFirstCall(benchmark::State& state) {
  const Data& data = TheData();
  const lorvane::MethodSpec& method = *lorvane::FindMethod("lvFUZZYVLOOKUP");
  for (auto _ : state) {
    state.PauseTiming();
    auto lorvane = std::move(lorvane::CreateInstance().value());
    std::vector<WorksheetValue> args = {WorksheetValue::Text(data.lookups[0]), data.table, WorksheetValue::Number(2)};
    args.resize(method.params.size(), WorksheetValue::Missing());
    state.ResumeTiming();
    benchmark::DoNotOptimize(*lorvane->Call(method, args));
  }
}

void ScoreEveryRow(benchmark::State& state) {
  const Data& data = TheData();
  auto lorvane = std::move(lorvane::CreateInstance().value());
  lorvane::fuzzy::FuzzyKeyIndex index;
  for (std::size_t r = 0; r < kRows; ++r) index.Add(r, lorvane::UpperText(data.names[r]));
  index.Finish();
  lorvane::fuzzy::KeySearch search;
  std::vector<lorvane::fuzzy::RankedKey> best;
  std::vector<double> rows;
  const lorvane::fuzzy::KeyQuery query{.top = 1, .min_score = 0.666666666666666, .every_key = true};
  for (auto _ : state) {
    rows.clear();
    for (const std::u16string& lookup : data.lookups) {
      lorvane::fuzzy::SearchLimits budget;
      if (!index.Find(search, *lorvane, lorvane::UpperText(lookup), query, budget, best).ok()) std::abort();
      rows.push_back(best.empty() ? 0 : static_cast<double>(best.front().id + 1));
    }
  }
  Agree(every_row_rows, rows, indexed_rows);
  state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(kLookups * state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  InitializeForMedians(argc, argv);
  benchmark::RegisterBenchmark("lvFUZZYVLOOKUP_column", VLookupColumn)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("score_every_row", ScoreEveryRow)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("lvFUZZYVLOOKUP_first_call", VLookupFirstCall)->Unit(benchmark::kMillisecond);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%zu lookups into %zu rows, same rows on both sides\n", kLookups, kRows);
  reporter.PrintRatio("scoring every row / lvFUZZYVLOOKUP (target >= 20)", "score_every_row", "lvFUZZYVLOOKUP_column");
  benchmark::Shutdown();
  return 0;
}
