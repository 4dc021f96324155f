// The row pipeline of `apply` and `match`: rows whose output is large go to the writer
// while their batch runs, in input order, so that what a batch holds stays near
// kSpillBytes however much its rows write; the slices of a chunk that workers take hold
// at most slice_rows records; a file cut into parts by the workers gives the records,
// lines and errors that reading it from the start gives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

// What a run wrote to `out`, read back from its start.
std::string WrittenTo(std::FILE* out) {
  std::string written;
  std::rewind(out);
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;) written.append(buffer, got);
  return written;
}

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
  run.output = WrittenTo(out);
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

// Writes each record's two fields, and fails the records whose first field is `mark`
// (so that the run's first failure names the line of the first such record).
class FieldsAndMark : public RowWorker {
 public:
  explicit FieldsAndMark(std::string mark) : mark_(std::move(mark)) {}
  void AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view, std::string& out,
                 CallFailures& failures) override {
    out.append(batch.field(record, 0)).append("\x1f").append(batch.field(record, 1)).append("\x1e");
    if (batch.field(record, 0) == mark_) failures.Add(record.line, "mark", Failure{});
  }

 private:
  std::string mark_;
};

struct Reading {
  std::string output;  // as FieldsAndMark writes the records
  std::uint64_t rows = 0;
  std::uint64_t mark_line = 0;  // the line of the first record whose first field is the mark
  std::optional<CsvError> error;
};

Reading ReadFromTheStart(const std::string& path, const std::string& mark) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  CsvReader reader(fileno(in), ',', std::size_t{1} << 20, CsvScan::kPlain);
  CsvBatch batch;
  Reading reading;
  for (CsvReader::Status status = CsvReader::Status::kRecords; status == CsvReader::Status::kRecords;) {
    status = reader.Read(batch);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const CsvBatch::Record& record = batch.record(i);
      if (record.field_count != 2) {  // the pipeline stops at a record of other columns
        reading.error = CsvError{record.line, CsvError::kWholeRow, ""};
        break;
      }
      reading.output.append(batch.field(record, 0)).append("\x1f").append(batch.field(record, 1)).append("\x1e");
      ++reading.rows;
      if (reading.mark_line == 0 && batch.field(record, 0) == mark) reading.mark_line = record.line;
    }
    if (reading.error) break;
    if (status == CsvReader::Status::kError) reading.error = reader.error();
  }
  std::fclose(in);
  return reading;
}

Reading ReadInParts(const std::string& path, const std::string& mark, unsigned jobs, std::size_t part_bytes,
                    std::size_t slice_rows = kSliceRows) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  struct stat file_stat;
  ::fstat(fileno(in), &file_stat);
  const auto size = static_cast<std::uint64_t>(file_stat.st_size);
  std::FILE* out = std::tmpfile();
  // The records read before the pipeline, as the command reads its header: a few bytes.
  CsvReader reader(fileno(in), ',', 4);
  PipelineInput pipeline;
  pipeline.make_worker = [&mark]() -> std::variant<std::unique_ptr<RowWorker>, std::string> {
    return std::make_unique<FieldsAndMark>(mark);
  };
  pipeline.columns = 2;
  pipeline.header = false;
  pipeline.reader = &reader;
  pipeline.first_status = reader.Read(pipeline.first);
  Reading reading;
  if (pipeline.first.empty() && pipeline.first_status == CsvReader::Status::kError) {
    reading.error = reader.error();
  } else if (!pipeline.first.empty()) {
    pipeline.out_fd = fileno(out);
    pipeline.jobs = jobs;
    pipeline.file_fd = fileno(in);
    pipeline.file_size = size;
    pipeline.rest_from = reader.bytes_given();
    pipeline.part_bytes = part_bytes;
    pipeline.slice_rows = slice_rows;
    const PipelineOutcome outcome = RunPipeline(std::move(pipeline));
    EXPECT_TRUE(outcome.worker_error.empty() && outcome.output_error.empty())
        << outcome.worker_error << outcome.output_error;
    reading.rows = outcome.rows;
    if (outcome.failures.any()) reading.mark_line = outcome.failures.line();
    reading.error = outcome.input_error;
    reading.output = WrittenTo(out);
  }
  std::fclose(in);
  std::fclose(out);
  return reading;
}

TEST(RowPipeline, AFileCutInPartsReadsAsFromTheStart) {
  std::uint32_t state = 2027;
  auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
  const char* const plain[] = {"a", "bc", "de fg", "\xC3\xA9", "mark", "0123456789abcdefghij"};
  const char* const quoted[] = {"x", ",", "\n", "\r", "\r\n", "\"\"", "mark", "long text with words "};
  const char* const line_ends[] = {"\n", "\r\n", "\r"};
  auto field = [&](bool& stray) {
    std::string text;
    if (next() % 3 == 0) {  // quoted, with separators, line breaks and doubled quotes inside
      text = "\"";
      for (std::size_t j = next() % 8; j > 0; --j) text += quoted[next() % std::size(quoted)];
      text += "\"";
      if (stray) text += "x";  // text after the closing quote
    } else {
      for (std::size_t j = 1 + next() % 3; j > 0; --j) text += plain[next() % std::size(plain)];
      if (stray) text.insert(text.size() / 2, "\"");  // a quote inside an unquoted field
    }
    stray = false;
    return text;
  };
  // A name of this process's own: test runs of other builds may share the folder.
  const std::string path = ::testing::TempDir() + "cut_in_parts_" + std::to_string(::getpid()) + ".csv";
  for (int round = 0; round < 150; ++round) {
    // Mostly one kind of line end, as files have; a blank line now and then; a last line
    // with or without its line end; every fifth file with a fault somewhere.
    const std::string line_end = line_ends[round % 3];
    std::string text = round % 7 == 0 ? "\xEF\xBB\xBF" : "";
    const std::size_t records = 1 + next() % 60;
    const std::size_t fault_at = round % 5 == 0 ? next() % records : records;
    for (std::size_t r = 0; r < records; ++r) {
      bool stray = r == fault_at;
      text += field(stray);
      text += ",";
      if (r == fault_at && next() % 2 == 0) text += "one,more";  // a record of other columns
      text += field(stray);
      text += next() % 13 == 0 ? std::string(line_ends[next() % 3]) : line_end;
      if (next() % 11 == 0) text += line_end;  // a blank line
    }
    if (next() % 3 == 0)
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    const Reading expected = ReadFromTheStart(path, "mark");
    for (const unsigned jobs : {1u, 4u}) {
      // Parts of a byte or a few put a part's start at every place of the records.
      for (const std::size_t part_bytes : {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{64}}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs) + ", parts of " + std::to_string(part_bytes));
        const Reading cut = ReadInParts(path, "mark", jobs, part_bytes);
        EXPECT_EQ(cut.rows, expected.rows);
        EXPECT_TRUE(cut.output == expected.output);
        EXPECT_EQ(cut.mark_line, expected.mark_line);
        ASSERT_EQ(cut.error.has_value(), expected.error.has_value());
        if (expected.error) {
          EXPECT_EQ(cut.error->line, expected.error->line);
          EXPECT_EQ(cut.error->field, expected.error->field);
          if (expected.error->field != CsvError::kWholeRow) {
            EXPECT_EQ(cut.error->message, expected.error->message);
          }
        }
      }
    }
  }
  std::remove(path.c_str());
}

// Many workers over many parts: each chunk's memory is taken again and again, the slices
// of one chunk run on its own worker and on idle ones, and the output still comes in the
// input's order, with the lines that reading from the start gives.
TEST(RowPipeline, ManyWorkersOnManyPartsKeepTheInputsOrder) {
  std::string text;
  for (int r = 0; r < 3000; ++r) {
    // Quoted fields with line breaks and doubled quotes, so that part starts fall inside
    // them; a mark on one late record.
    const std::string first = r == 2711 ? "mark" : r % 5 == 0 ? "\"line " + std::to_string(r) + "\nnext \"\"q\"\"\"" : std::to_string(r);
    text += first + "," + (r % 3 == 0 ? "\"a,\r\nb\"" : "plain " + std::to_string(r * 7)) + (r % 4 == 0 ? "\r\n" : "\n");
  }
  const std::string path = ::testing::TempDir() + "many_parts_" + std::to_string(::getpid()) + ".csv";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  const Reading expected = ReadFromTheStart(path, "mark");
  ASSERT_EQ(expected.rows, 3000u);
  ASSERT_GT(expected.mark_line, 2711u);
  struct Case {
    unsigned jobs;
    std::size_t part_bytes, slice_rows;
  } cases[] = {{15, 64, kSliceRows}, {15, 997, 1}, {15, 4096, 7}, {16, 1 << 14, 100}, {3, 300, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("jobs " + std::to_string(c.jobs) + ", parts of " + std::to_string(c.part_bytes) + ", slices of " +
                 std::to_string(c.slice_rows));
    for (int repeat = 0; repeat < 3; ++repeat) {
      const Reading cut = ReadInParts(path, "mark", c.jobs, c.part_bytes, c.slice_rows);
      EXPECT_EQ(cut.rows, expected.rows);
      EXPECT_TRUE(cut.output == expected.output);
      EXPECT_EQ(cut.mark_line, expected.mark_line);
      EXPECT_FALSE(cut.error.has_value());
    }
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace lorvane::cli
