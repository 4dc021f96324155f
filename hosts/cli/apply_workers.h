// The rows of `lorvane apply` and `lorvane match` through a pipeline: one thread takes
// the input in chunks that end at record boundaries (or, for a regular file, only hands
// out parts of it, and each worker reads its part and cuts it at record boundaries
// itself, so that nothing of the pass is serial but the writing), `jobs` workers parse
// the chunks and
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

// The records of a chunk are handed to the workers in slices of at most this many, so
// that the rows of one chunk can run on several workers at once.
inline constexpr std::size_t kSliceRows = 2048;

// A file is handed to the workers in parts of this size, the block reader's chunk size:
// large enough that a part's cut and hand-over cost little next to its rows, small
// enough that what the chunks in flight hold (bytes, records, output) stays small, since
// every page of it is faulted in and given back once (parts of 256 KiB took four times
// the page faults of parts of 64 KiB on 15 workers, with no gain in time).
inline constexpr std::size_t kPartBytes = std::size_t{1} << 17;

// A worker's output past this size goes to the writer before its slice ends (in its
// turn: it waits until the slices before it are written), so that rows of many output
// rows each are not held whole.
inline constexpr std::size_t kSpillBytes = std::size_t{1} << 18;

// What one worker does to each row of input.
class RowWorker {
 public:
  virtual ~RowWorker() = default;
  // Appends the output rows of one record, each ending in `line_end`. The record's line,
  // like the lines of the failures the worker adds, counts from its chunk's first line:
  // the pipeline adds the lines before the chunk to what it reports.
  virtual void AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end,
                         std::string& out, CallFailures& failures) = 0;

  // For a worker that may write much per record: between two output rows, hands `out`
  // to the writer and empties it once it holds kSpillBytes or more (less while much
  // output waits for the writer).
  void SpillIfLarge(std::string& out) {
    if (out.size() >= spill_at_ && spill_) spill_(out);
  }
  // Set by the pipeline for each slice of a batch that it hands out.
  std::function<void(std::string&)> spill_;
  std::size_t spill_at_ = kSpillBytes;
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
  // When set, the input is the regular file open as `file_fd` (read at offsets, ReadAt):
  // the chunks after `first` are cut from its bytes from `rest_from` (where `first` ends)
  // to `file_size`, in parts of `part_bytes`, by the workers; `reader` is read no more.
  int file_fd = -1;
  std::uint64_t file_size = 0, rest_from = 0;
  std::size_t part_bytes = kPartBytes;
  std::string start_text;  // written before the first row: a byte order mark, the header
  std::string line_end = "\n";
  int out_fd = 1;
  unsigned jobs = 1;
  // The records of a slice of a chunk handed to one worker: the slices of a chunk run on
  // several workers at once, so that expensive rows spread over them (`lorvane match`,
  // whose rows may each take seconds, hands out one at a time); the output goes out
  // slice by slice, in the input's order.
  std::size_t slice_rows = kSliceRows;
  // The program ends right after the run: the run's buffers (the chunks' bytes, records
  // and output) are left for the process's end to give back all at once (freeing them
  // block by block took a tenth of a 15-job pass over a million short rows).
  bool leave_buffers = false;
  // Read by the progress bar while the pipeline runs.
  std::atomic<std::uint64_t>* rows_written = nullptr;
  std::atomic<std::uint64_t>* bytes_read = nullptr;
};

struct PipelineOutcome {
  std::uint64_t rows = 0;
  CallFailures failures;
  std::optional<CsvError> input_error;  // the input is malformed or cannot be read
  std::optional<CsvError> non_utf8;     // the first field whose bytes are not UTF-8
  std::string output_error;              // the output cannot be written
  bool broken_pipe = false;              // the reader of the output went away
  std::string worker_error;              // a worker could not go on (no instance, no memory)
  // The most output that one slice held at once, and the most records in a slice handed
  // to a worker: what the run's memory and its spread over the workers came to.
  std::size_t largest_output_held = 0;
  std::size_t largest_batch = 0;
};

PipelineOutcome RunPipeline(PipelineInput input);

}  // namespace lorvane::cli
