#include "apply_command.h"

#include <unistd.h>

#include <memory>

#include "apply_workers.h"
#include "component/values/utf.h"
#include "hosting/csv_writer.h"
#include "file_run.h"
#include "hosting/instance.h"
#include "system_calls.h"
#include "replacing_output.h"

namespace lorvane::cli {

namespace {

// The records read before the pipeline from a file that the workers cut into parts.
constexpr std::size_t kFirstChunkBytes = std::size_t{1} << 14;

int Report(std::FILE* err, int status, const std::string& message) { return cli::Report(err, "apply", status, message); }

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

// What the end of a run says, and its exit status; `output` is committed when the rows
// were all written.
int Finish(const PipelineOutcome& outcome, const ApplyPlan& plan, const std::string& input_name,
           const ApplyOptions& options, ReplacingOutput* output, std::FILE* err) {
  if (const std::optional<int> problem =
          RunProblem(outcome, plan.columns, input_name, options.output, output, "apply", err))
    return *problem;
  if (outcome.failures.count == 0) return kApplyOk;
  const CallFailures& f = outcome.failures;
  const std::string cells = f.count == 1 ? "1 cell shows #VALUE! because its call failed"
                                         : std::to_string(f.count) + " cells show #VALUE! because their calls failed";
  return Report(err, kApplyCallFailed,
                cells + "; the first: line " + std::to_string(f.line()) + ", --formula " + f.formula_name + ": " + f.message());
}

// One worker of the pipeline: its own instance, and the plan's formulas on each row.
class FormulaRows : public RowWorker {
 public:
  FormulaRows(const ApplyPlan& plan, std::unique_ptr<clsLorvane> lorvane)
      : lorvane_(std::move(lorvane)), evaluator_(plan, *lorvane_) {}
  void AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end, std::string& out,
                 CallFailures& failures) override {
    evaluator_.AppendRow(batch, record, line_end, out, failures);
  }

 private:
  std::unique_ptr<clsLorvane> lorvane_;
  RowEvaluator evaluator_;
};

}  // namespace

int RunApply(const ApplyOptions& options, std::FILE* err) {
  if (options.formulas.empty()) return Report(err, kApplyUnreadable, "give at least one --formula 'NAME=FORMULA'");
  std::vector<ReadFormula> formulas;
  for (const std::string& option : options.formulas) {
    auto read = ReadFormulaOption(option);
    if (const auto* message = std::get_if<std::string>(&read)) return Report(err, kApplyUnreadable, *message);
    formulas.push_back(std::move(std::get<ReadFormula>(read)));
  }

  InputFile input;
  if (const std::string problem = input.Open(options.input); !problem.empty())
    return Report(err, kApplyBadInput, problem);
  const std::string& input_name = input.name();

  // A regular file is read and cut into parts by the workers themselves, so the records
  // read here are only those that tell the columns: a small chunk, since this reading is
  // the one serial step before the workers start.
  const bool in_parts = input.size() > 0 && ReadAt(input.fd(), nullptr, 0, 0) == 0;
  CsvReader reader(input.fd(), options.tsv ? '\t' : ',', in_parts ? kFirstChunkBytes : CsvReader::kChunkBytes);
  PipelineInput pipeline;
  pipeline.first_status = reader.Read(pipeline.first);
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
  pipeline.make_worker = [&plan]() -> std::variant<std::unique_ptr<RowWorker>, std::string> {
    auto created = CreateInstance();
    if (!created) return "the component could not be created: " + Utf16ToUtf8(created.failure().description);
    return std::make_unique<FormulaRows>(plan, std::move(created).value());
  };
  pipeline.columns = plan.columns.count;
  pipeline.header = options.header;
  pipeline.reader = &reader;
  pipeline.line_end = reader.first_line_end_is_crlf() ? "\r\n" : "\n";
  if (reader.had_byte_order_mark()) pipeline.start_text = "\xEF\xBB\xBF";
  if (options.header) pipeline.start_text += HeaderLine(plan, pipeline.line_end);
  pipeline.out_fd = to_stdout ? STDOUT_FILENO : output_file.fd();
  pipeline.jobs = JobsFor(options.jobs);
  pipeline.leave_buffers = options.program_ends;
  // A regular file is read and cut into parts by the workers themselves, with a worker
  // for each part at most, so that a small file does not wait for threads that would
  // find nothing to do.
  if (pipeline.first_status == CsvReader::Status::kRecords && in_parts) {
    pipeline.file_fd = input.fd();
    pipeline.file_size = input.size();
    pipeline.rest_from = input.start() + reader.bytes_given();
    const std::uint64_t rest = input.size() - std::min(input.size(), pipeline.rest_from);
    pipeline.jobs = static_cast<unsigned>(std::min<std::uint64_t>(pipeline.jobs, 1 + rest / pipeline.part_bytes));
  }
  const PipelineOutcome outcome = RunWithProgress(std::move(pipeline), options.progress, input.size(), err);

  return Finish(outcome, plan, input_name, options, to_stdout ? nullptr : &output_file, err);
}

}  // namespace lorvane::cli
