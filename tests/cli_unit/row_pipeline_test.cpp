// The row pipeline of `apply` and `match`: rows whose output is large go to the writer
// while their batch runs, in input order, so that what a batch holds stays near
// kSpillBytes however much its rows write; the slices of a chunk that workers take hold
// at most slice_rows records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "apply_workers.h"

namespace lorvane::cli {
namespace {

// Writes, for a record "n,r", n lines naming the record r and the line. (A worker's
// record.line counts from its chunk's first line: the record names itself.)
class ManyLines : public RowWorker {
 public:
  void AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end,
                 std::string& out, CallFailures&) override {
    const std::string n(batch.field(record, 0));
    for (int k = 0; k < std::stoi(n); ++k) {
      out += "row " + std::string(batch.field(record, 1)) + " line " + std::to_string(k) + std::string(80, '.');
      out += line_end;
      SpillIfLarge(out);
    }
  }
};

struct PipelineRun {
  PipelineOutcome outcome;
  std::string output;
};

PipelineRun RunOn(const std::string& input, unsigned jobs, std::size_t chunk_bytes, std::size_t slice_rows) {
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::fflush(in);
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  CsvReader reader(fileno(in), ',', chunk_bytes);
  PipelineInput pipeline;
  pipeline.make_worker = []() -> std::variant<std::unique_ptr<RowWorker>, std::string> {
    return std::make_unique<ManyLines>();
  };
  pipeline.columns = 2;
  pipeline.header = false;
  pipeline.reader = &reader;
  pipeline.first_status = reader.Read(pipeline.first);
  pipeline.start_text = "start\n";
  pipeline.out_fd = fileno(out);
  pipeline.jobs = jobs;
  pipeline.slice_rows = slice_rows;
  PipelineRun run{RunPipeline(std::move(pipeline)), ""};
  std::rewind(out);
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;) run.output.append(buffer, got);
  std::fclose(in);
  std::fclose(out);
  return run;
}

TEST(RowPipeline, LargeRowsGoOutInOrderWhileTheirBatchRuns) {
  // 300 records; every seventh writes 20,000 lines (about 2 MB), the others 3.
  std::string input, expected = "start\n";
  for (int r = 1; r <= 300; ++r) {
    const int n = r % 7 == 0 ? 20000 : 3;
    input += std::to_string(n) + "," + std::to_string(r) + "\n";
    for (int k = 0; k < n; ++k)
      expected += "row " + std::to_string(r) + " line " + std::to_string(k) + std::string(80, '.') + "\n";
  }
  // Chunks of the reader's size hold the whole input; those of a few bytes, a record or two.
  constexpr std::size_t kWhole = CsvReader::kChunkBytes;
  struct Case {
    unsigned jobs;
    std::size_t chunk_bytes, slice_rows;
  } cases[] = {{1, kWhole, kSliceRows}, {4, kWhole, kSliceRows}, {4, kWhole, 1}, {8, 5, 2}, {3, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("jobs " + std::to_string(c.jobs) + ", chunks of " + std::to_string(c.chunk_bytes) + " bytes, slices of " +
                 std::to_string(c.slice_rows));
    const PipelineRun run = RunOn(input, c.jobs, c.chunk_bytes, c.slice_rows);
    EXPECT_TRUE(run.outcome.output_error.empty()) << run.outcome.output_error;
    EXPECT_EQ(run.outcome.rows, 300u);
    EXPECT_TRUE(run.output == expected) << "the output differs; its size " << run.output.size() << " of "
                                        << expected.size();
    // Held at most: the spill size and one line past it, not a batch's 40 MB.
    EXPECT_LE(run.outcome.largest_output_held, kSpillBytes + 200);
    if (c.chunk_bytes == kWhole) {
      EXPECT_EQ(run.outcome.largest_batch, std::min(c.slice_rows, std::size_t{300}));
    } else {
      EXPECT_LE(run.outcome.largest_batch, std::min(c.slice_rows, std::max<std::size_t>(1, c.chunk_bytes / 4)));
    }
  }
}

}  // namespace
}  // namespace lorvane::cli
