// The rows of `lorvane apply` and `lorvane match` through a pipeline: one thread takes
// the input in chunks that end at record boundaries, `jobs` workers parse the chunks and
// turn their records into output rows, each with its own state (a clsLorvane instance
// among it) made on its own thread, and the calling thread writes the finished chunks in
// input order. A fixed number of chunks is in flight at a time, so memory does not grow
// with the input.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "hosting/csv_reader.h"
#include "row_evaluator.h"

namespace lorvane::cli {

// What one worker does to each row of input.
class RowWorker {
 public:
  virtual ~RowWorker() = default;
  // Appends the output rows of one record, each ending in `line_end`.
  virtual void AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end,
                         std::string& out, CallFailures& failures) = 0;
};
// Makes a worker, on the thread that runs it; a message when it cannot.
using RowWorkerFactory = std::function<std::variant<std::unique_ptr<RowWorker>, std::string>()>;

struct PipelineInput {
  RowWorkerFactory make_worker;
  std::size_t columns = 0;  // the fields of every record
  bool header = true;       // whether the first record names them (for messages)
  CsvReader* reader = nullptr;
  // Records read (CsvReader::Read) before the pipeline started, the header among them,
  // and what that read gave; the first `first_skip` records are not data. The pipeline
  // reads the chunks after them from `reader`.
  CsvBatch first;
  CsvReader::Status first_status = CsvReader::Status::kRecords;
  std::size_t first_skip = 0;
  std::string start_text;  // written before the first row: a byte order mark, the header
  std::string line_end = "\n";
  int out_fd = 1;
  unsigned jobs = 1;
  // Read by the progress bar while the pipeline runs.
  std::atomic<std::uint64_t>* rows_written = nullptr;
  std::atomic<std::uint64_t>* bytes_read = nullptr;
};

struct PipelineOutcome {
  std::uint64_t rows = 0;
  CallFailures failures;
  std::optional<CsvError> input_error;  // the input is malformed or cannot be read
  std::string output_error;              // the output cannot be written
  bool broken_pipe = false;              // the reader of the output went away
  std::string worker_error;              // a worker could not go on (no instance, no memory)
};

PipelineOutcome RunPipeline(PipelineInput input);

}  // namespace lorvane::cli
