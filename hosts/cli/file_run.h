// What `lorvane apply` and `lorvane match` share around their pipelines: opening an input
// file, naming a place in it for a message, the columns of its first record, the number
// of workers, the run with its progress line, and what a run that did not go through says.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "apply_workers.h"
#include "hosting/column_references.h"
#include "hosting/csv_reader.h"
#include "replacing_output.h"

namespace lorvane::cli {

inline constexpr unsigned kMaxJobs = 256;

// An input named on the command line: a file, or standard input for "" and "-".
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;  // it owns its descriptor
  InputFile& operator=(const InputFile&) = delete;

  // A message when the file cannot be opened.
  std::string Open(const std::string& path);
  int fd() const { return fd_; }
  // "standard input" or the path, for messages.
  const std::string& name() const { return name_; }
  // The size of a regular file (for the progress bar's share); 0 for a pipe.
  std::uint64_t size() const { return size_; }
  // Where in a regular file its descriptor stood when opened (standard input may be a
  // file that a shell has read some of): where the input starts.
  std::uint64_t start() const { return start_; }

 private:
  int fd_ = 0;
  bool owned_ = false;
  std::string name_;
  std::uint64_t size_ = 0;
  std::uint64_t start_ = 0;
};

// "people.csv, line 3, column B (city): a quote inside ..."; `columns` may be null
// before the columns are known.
std::string InputErrorText(const std::string& input_name, const CsvError& error, const ColumnNames* columns);

// The columns as the first record gives them: their number, and their names when it is
// the header.
ColumnNames ColumnsOf(const CsvBatch& first_records, bool header);

// The workers for a --jobs value, 0 meaning one per core this process may use (as nproc
// counts them, which a container or a taskset may hold below the machine's).
unsigned JobsFor(unsigned jobs);

// Writes "lorvane COMMAND: MESSAGE" to `err`; gives `status`.
int Report(std::FILE* err, const char* command, int status, const std::string& message);

// Runs the pipeline, with a progress line on `err` when `progress` and it is a terminal.
// A closed output ends the run with a status, not with a signal.
PipelineOutcome RunWithProgress(PipelineInput pipeline, bool progress, std::uint64_t input_size, std::FILE* err);

// The warning, once per input, that a field's bytes are not UTF-8 (hosting/utf8_check.h).
void WarnNonUtf8(std::FILE* err, const char* command, const std::string& input_name, const CsvError& field,
                 const ColumnNames& columns);

// The exit status of a run that did not write every row (reported on `err`), or nullopt
// when it did and `output`, when given, is committed. Warns first of a field that is not
// UTF-8.
std::optional<int> RunProblem(const PipelineOutcome& outcome, const ColumnNames& columns, const std::string& input_name,
                              const std::string& output_path, ReplacingOutput* output, const char* command,
                              std::FILE* err);

}  // namespace lorvane::cli
