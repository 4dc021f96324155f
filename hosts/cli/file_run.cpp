#include "file_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include "apply_command.h"
#include "progress_bar.h"
#include "system_calls.h"

namespace lorvane::cli {

InputFile::~InputFile() {
  if (owned_) ::close(fd_);
}

std::string InputFile::Open(const std::string& path) {
  const bool from_stdin = path.empty() || path == "-";
  name_ = from_stdin ? "standard input" : path;
  fd_ = STDIN_FILENO;
  if (!from_stdin) {
    fd_ = OpenForReading(path);
    if (fd_ < 0) return "cannot open " + path + ": " + std::strerror(errno);
    owned_ = true;
  }
  struct stat input_stat;
  size_ = ::fstat(fd_, &input_stat) == 0 && S_ISREG(input_stat.st_mode) ? static_cast<std::uint64_t>(input_stat.st_size) : 0;
  if (size_ > 0) {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    start_ = at > 0 ? std::min(size_, static_cast<std::uint64_t>(at)) : 0;
  }
  return "";
}

std::string InputErrorText(const std::string& input_name, const CsvError& error, const ColumnNames* columns) {
  std::string text = input_name + ", line " + std::to_string(error.line);
  if (error.field != CsvError::kWholeRow)
    text += ", column " + (columns ? columns->Describe(error.field) : ColumnLetters(error.field));
  return text + ": " + error.message;
}

ColumnNames ColumnsOf(const CsvBatch& first_records, bool header) {
  ColumnNames columns;
  if (first_records.empty()) return columns;
  const CsvBatch::Record& first = first_records.record(0);
  columns.count = first.field_count;
  if (header)
    for (std::size_t c = 0; c < first.field_count; ++c) columns.headers.emplace_back(first_records.field(first, c));
  return columns;
}

unsigned JobsFor(unsigned jobs) {
  return std::min(kMaxJobs, jobs == 0 ? UsableCores() : jobs);
}

int Report(std::FILE* err, const char* command, int status, const std::string& message) {
  std::fprintf(err, "lorvane %s: %s\n", command, message.c_str());
  return status;
}

PipelineOutcome RunWithProgress(PipelineInput pipeline, bool progress, std::uint64_t input_size, std::FILE* err) {
  std::atomic<std::uint64_t> rows_written{0}, bytes_read{0};
  pipeline.rows_written = &rows_written;
  pipeline.bytes_read = &bytes_read;
  IgnoreBrokenPipe();
  std::unique_ptr<ProgressBar> bar;
  if (progress && ::isatty(STDERR_FILENO))
    bar = std::make_unique<ProgressBar>(err, rows_written, bytes_read, input_size);
  return RunPipeline(std::move(pipeline));
}

void WarnNonUtf8(std::FILE* err, const char* command, const std::string& input_name, const CsvError& field,
                 const ColumnNames& columns) {
  std::fprintf(err, "lorvane %s: warning: %s\n", command, InputErrorText(input_name, field, &columns).c_str());
}

std::optional<int> RunProblem(const PipelineOutcome& outcome, const ColumnNames& columns, const std::string& input_name,
                              const std::string& output_path, ReplacingOutput* output, const char* command,
                              std::FILE* err) {
  if (outcome.non_utf8) WarnNonUtf8(err, command, input_name, *outcome.non_utf8, columns);
  if (!outcome.worker_error.empty()) return Report(err, command, kApplyNoInstance, outcome.worker_error);
  if (!outcome.output_error.empty())
    return outcome.broken_pipe ? kApplyBadInput
                               : Report(err, command, kApplyBadInput,
                                        (output ? output_path + ": " : "") + outcome.output_error);
  if (outcome.input_error) {
    return Report(err, command, kApplyBadInput,
                  InputErrorText(input_name, *outcome.input_error, &columns) +
                      // A device or FIFO written in place has what was written so far.
                      (output && !output->in_place() ? "; " + output_path + " is left as it was" : ""));
  }
  if (output) {
    const std::string problem = output->Commit();
    if (!problem.empty()) return Report(err, command, kApplyBadInput, problem);
  }
  return std::nullopt;
}

}  // namespace lorvane::cli
