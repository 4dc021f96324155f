#include "apply_command.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include "apply_workers.h"
#include "hosting/csv_writer.h"
#include "progress_bar.h"
#include "replacing_output.h"

namespace lorvane::cli {

namespace {

constexpr unsigned kMaxJobs = 256;

int Report(std::FILE* err, int status, const std::string& message) {
  std::fprintf(err, "lorvane apply: %s\n", message.c_str());
  return status;
}

std::string InputErrorText(const std::string& input_name, const CsvError& error, const ColumnNames* columns) {
  std::string text = input_name + ", line " + std::to_string(error.line);
  if (error.field != CsvError::kWholeRow)
    text += ", column " + (columns ? columns->Describe(error.field) : ColumnLetters(error.field));
  return text + ": " + error.message;
}

// The header row of the output: the input's names and the formulas' names.
std::string HeaderLine(const ApplyPlan& plan, const std::string& line_end) {
  std::string line;
  for (std::size_t i = 0; i < plan.output.size(); ++i) {
    if (i > 0) line.push_back(plan.separator);
    const OutputColumn& column = plan.output[i];
    AppendCsvField(line, column.is_result ? plan.formulas[column.index].formula.name : plan.columns.headers[column.index],
                   plan.separator);
  }
  return line + line_end;
}

// The columns as the first record gives them: their number, and their names when it is
// the header.
ColumnNames ColumnsOf(const CsvBatch& first_records, bool header) {
  ColumnNames columns;
  if (first_records.empty()) return columns;
  const CsvBatch::Record& first = first_records.record(0);
  columns.count = first.field_count;
  if (header)
    for (std::size_t c = 0; c < first.field_count; ++c) columns.headers.emplace_back(first_records.field(first, c));
  return columns;
}

// What the end of a run says, and its exit status; `output` is committed when the rows
// were all written.
int Finish(const PipelineOutcome& outcome, const ApplyPlan& plan, const std::string& input_name,
           const ApplyOptions& options, ReplacingOutput* output, std::FILE* err) {
  if (!outcome.worker_error.empty()) return Report(err, kApplyNoInstance, outcome.worker_error);
  if (!outcome.output_error.empty())
    return outcome.broken_pipe ? kApplyBadInput : Report(err, kApplyBadInput, outcome.output_error);
  if (outcome.input_error) {
    return Report(err, kApplyBadInput,
                  InputErrorText(input_name, *outcome.input_error, &plan.columns) +
                      (output ? "; " + options.output + " is left as it was" : ""));
  }
  if (output) {
    const std::string problem = output->Commit();
    if (!problem.empty()) return Report(err, kApplyBadInput, problem);
  }
  if (outcome.failures.count == 0) return kApplyOk;
  const CallFailures& f = outcome.failures;
  const std::string cells = f.count == 1 ? "1 cell shows #VALUE! because its call failed"
                                         : std::to_string(f.count) + " cells show #VALUE! because their calls failed";
  return Report(err, kApplyCallFailed,
                cells + "; the first: line " + std::to_string(f.line) + ", --formula " + f.formula + ": " + f.message);
}

// The cores this process may run on (as nproc counts them), which a container or a
// taskset may hold below the machine's.
unsigned UsableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int RunApply(const ApplyOptions& options, std::FILE* err) {
  if (options.formulas.empty()) return Report(err, kApplyUnreadable, "give at least one --formula 'NAME=FORMULA'");
  std::vector<ReadFormula> formulas;
  for (const std::string& option : options.formulas) {
    auto read = ReadFormulaOption(option);
    if (const auto* message = std::get_if<std::string>(&read)) return Report(err, kApplyUnreadable, *message);
    formulas.push_back(std::move(std::get<ReadFormula>(read)));
  }

  const bool from_stdin = options.input.empty() || options.input == "-";
  const std::string input_name = from_stdin ? "standard input" : options.input;
  int in_fd = STDIN_FILENO;
  if (!from_stdin) {
    in_fd = ::open(options.input.c_str(), O_RDONLY | O_CLOEXEC);
    if (in_fd < 0) return Report(err, kApplyBadInput, "cannot open " + options.input + ": " + std::strerror(errno));
  }
  struct Closer {
    int fd;
    ~Closer() {
      if (fd != STDIN_FILENO) ::close(fd);
    }
  } closer{in_fd};
  // The size, for the progress bar's share and time left, when the input is a file.
  struct stat input_stat;
  const std::uint64_t input_size =
      ::fstat(in_fd, &input_stat) == 0 && S_ISREG(input_stat.st_mode) ? static_cast<std::uint64_t>(input_stat.st_size) : 0;

  CsvReader reader(in_fd, options.tsv ? '\t' : ',');
  PipelineInput pipeline;
  pipeline.first_status = reader.Read(pipeline.first, kBatchRows, kBatchBytes);
  if (pipeline.first.empty() && pipeline.first_status == CsvReader::Status::kError)
    return Report(err, kApplyBadInput, InputErrorText(input_name, reader.error(), nullptr));

  const bool empty_input = pipeline.first.empty();
  if (!empty_input && options.header) pipeline.first_skip = 1;
  auto planned = MakeApplyPlan(options, std::move(formulas), ColumnsOf(pipeline.first, options.header));
  if (const auto* message = std::get_if<std::string>(&planned)) {
    if (!empty_input) return Report(err, kApplyUnreadable, *message);
  }

  ReplacingOutput output_file;
  const bool to_stdout = options.output.empty() || options.output == "-";
  if (!to_stdout) {
    const std::string problem = output_file.Open(options.output);
    if (!problem.empty()) return Report(err, kApplyBadInput, problem);
  }
  // An empty input gives an empty output: there is no header to check the formulas against.
  if (empty_input) {
    const std::string problem = to_stdout ? "" : output_file.Commit();
    return problem.empty() ? kApplyOk : Report(err, kApplyBadInput, problem);
  }

  const ApplyPlan& plan = std::get<ApplyPlan>(planned);
  pipeline.plan = &plan;
  pipeline.reader = &reader;
  pipeline.line_end = reader.first_line_end_is_crlf() ? "\r\n" : "\n";
  if (reader.had_byte_order_mark()) pipeline.start_text = "\xEF\xBB\xBF";
  if (options.header) pipeline.start_text += HeaderLine(plan, pipeline.line_end);
  pipeline.out_fd = to_stdout ? STDOUT_FILENO : output_file.fd();
  const unsigned cores = UsableCores();
  pipeline.jobs = std::min(kMaxJobs, options.jobs == 0 ? cores : options.jobs);
  std::atomic<std::uint64_t> rows_written{0}, bytes_read{0};
  pipeline.rows_written = &rows_written;
  pipeline.bytes_read = &bytes_read;

  // A closed output ends the run with a status, not with a signal.
  std::signal(SIGPIPE, SIG_IGN);
  PipelineOutcome outcome;
  {
    std::unique_ptr<ProgressBar> progress;
    if (options.progress && ::isatty(STDERR_FILENO))
      progress = std::make_unique<ProgressBar>(err, rows_written, bytes_read, input_size);
    outcome = RunPipeline(std::move(pipeline));
  }

  return Finish(outcome, plan, input_name, options, to_stdout ? nullptr : &output_file, err);
}

}  // namespace lorvane::cli
