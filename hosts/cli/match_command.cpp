#include "match_command.h"

#include <unistd.h>

#include <memory>
#include <variant>

#include "apply_command.h"
#include "apply_workers.h"
#include "component/values/utf.h"
#include "hosting/csv_writer.h"
#include "hosting/fuzzy_join.h"
#include "hosting/utf8_check.h"
#include "file_run.h"
#include "hosting/instance.h"
#include "match_rows.h"
#include "replacing_output.h"

namespace lorvane::cli {

namespace {

// LEFT's rows go to the workers one at a time: one row may take seconds (its search may
// run to the budget), and the rows of one slice run on one worker.
constexpr std::size_t kMatchSliceRows = 1;

int Report(std::FILE* err, int status, const std::string& message) { return cli::Report(err, "match", status, message); }

// "NAME" or "NAME=RIGHT_NAME": the two names, the second the first when not given.
std::pair<std::string, std::string> SplitPair(const std::string& option) {
  const std::size_t equals = option.find('=');
  if (equals == std::string::npos) return {option, option};
  return {option.substr(0, equals), option.substr(equals + 1)};
}

// A column of a file by its name or letter; the message names the option and the file.
std::variant<std::size_t, std::string> Column(const std::string& name, const ColumnNames& columns,
                                              const std::string& option, const std::string& file) {
  auto found = FindColumn(Utf8ToUtf16(name), false, columns);
  if (const auto* message = std::get_if<std::string>(&found)) return option + " " + name + " in " + file + ": " + *message;
  return std::get<std::size_t>(found);
}

// Reads the first records of a file; a message when even they cannot be read.
std::string ReadFirst(CsvReader& reader, const InputFile& file, CsvBatch& batch, CsvReader::Status& status) {
  status = reader.Read(batch);
  if (batch.empty() && status == CsvReader::Status::kError) return InputErrorText(file.name(), reader.error(), nullptr);
  return "";
}

// The columns of RIGHT that the join reads.
struct RightColumns {
  std::size_t key = 0;
  std::vector<std::size_t> blocks;
  std::vector<std::size_t> shown;  // the key first, then the --right-columns
};

// Reads all of RIGHT into `table`: its keys indexed under their block keys, the shown
// fields kept. A message (with the file, line and column) when it is malformed.
std::string ReadRight(CsvReader& reader, const InputFile& file, CsvBatch batch, CsvReader::Status status, bool header,
                      const ColumnNames& columns, const RightColumns& wanted, RightTable& table,
                      std::optional<CsvError>& non_utf8) {
  table.shown_columns = wanted.shown.size();
  std::size_t row = 0;
  std::string block;
  for (bool first = true;; first = false) {
    if (!non_utf8) non_utf8 = FirstNonUtf8Field(batch);
    for (std::size_t i = first && header ? 1 : 0; i < batch.size(); ++i) {
      const CsvBatch::Record& record = batch.record(i);
      if (record.field_count != columns.count)
        return InputErrorText(file.name(),
                              CsvError{record.line, CsvError::kWholeRow,
                                       std::to_string(record.field_count) +
                                           (record.field_count == 1 ? " field" : " fields") + " where " +
                                           (header ? "the header" : "the first row") + " has " +
                                           std::to_string(columns.count)},
                              &columns);
      block.clear();
      for (const std::size_t column : wanted.blocks) fuzzy::AppendBlockKey(block, batch.field(record, column));
      table.index.Add(row, Utf8ToUtf16(batch.field(record, wanted.key)), block);
      for (const std::size_t column : wanted.shown) {
        table.bytes.append(batch.field(record, column));
        table.field_ends.push_back(table.bytes.size());
      }
      ++row;
    }
    if (status == CsvReader::Status::kError) return InputErrorText(file.name(), reader.error(), &columns);
    if (status == CsvReader::Status::kEnd) break;
    status = reader.Read(batch);
  }
  table.index.Finish();
  return "";
}

// The columns of the join in both files, and the names of RIGHT's shown columns.
struct JoinColumns {
  std::size_t left_key = 0;
  std::vector<std::size_t> left_blocks;
  RightColumns right;
  std::vector<std::string> shown_names;
};

// The join's columns in both files. An empty file has no columns, so any column asked of
// it is unknown, as one that a file with a header lacks.
std::variant<JoinColumns, std::string> ResolveColumns(const MatchOptions& options, const std::string& left_file,
                                                      const ColumnNames& left_columns, const std::string& right_file,
                                                      const ColumnNames& right_columns) {
  JoinColumns join;
  auto both = [&](const std::string& option, const std::string& pair, std::size_t& left_column,
                  std::size_t& right_column) -> std::string {
    const auto [left_name, right_name] = SplitPair(pair);
    auto found = Column(left_name, left_columns, option, left_file);
    if (const auto* message = std::get_if<std::string>(&found)) return *message;
    left_column = std::get<std::size_t>(found);
    found = Column(right_name, right_columns, option, right_file);
    if (const auto* message = std::get_if<std::string>(&found)) return *message;
    right_column = std::get<std::size_t>(found);
    return "";
  };
  if (std::string problem = both("--on", options.on, join.left_key, join.right.key); !problem.empty()) return problem;
  join.right.shown.push_back(join.right.key);
  join.shown_names.push_back(options.header ? right_columns.headers[join.right.key] : "");
  for (const std::string& block : options.blocks) {
    std::size_t left_column = 0, right_column = 0;
    if (std::string problem = both("--block", block, left_column, right_column); !problem.empty()) return problem;
    join.left_blocks.push_back(left_column);
    join.right.blocks.push_back(right_column);
  }
  if (options.right_columns) {
    auto found = FindColumns(*options.right_columns, right_columns);
    if (const auto* message = std::get_if<std::string>(&found)) return "--right-columns in " + right_file + ": " + *message;
    for (const std::size_t column : std::get<std::vector<std::size_t>>(found)) {
      join.right.shown.push_back(column);
      join.shown_names.push_back(options.header ? right_columns.headers[column] : "");
    }
  }
  return join;
}

// The header row: LEFT's names, then the join's (hosting/fuzzy_join.h); a message when
// two columns would have the same name.
std::variant<std::string, std::string> HeaderLine(const ColumnNames& left_columns, bool with_rank,
                                                  const std::vector<std::string>& shown_names, char separator,
                                                  const std::string& line_end) {
  std::vector<std::string> names;
  if (auto problem = hosting::JoinOutputNames(left_columns.headers, with_rank, shown_names, names))
    return std::variant<std::string, std::string>(std::in_place_index<1>, *problem);
  std::string line;
  auto name = [&](std::string_view text) {
    if (!line.empty()) line.push_back(separator);
    AppendCsvField(line, text, separator);
  };
  for (const std::string& header : left_columns.headers) name(header);
  for (const std::string& join_name : names) name(join_name);
  return std::variant<std::string, std::string>(std::in_place_index<0>, line + line_end);
}

}  // namespace

int RunMatch(const MatchOptions& options, std::FILE* err) {
  const char separator = options.tsv ? '\t' : ',';
  auto is_stdin = [](const std::string& path) { return path.empty() || path == "-"; };
  if (is_stdin(options.left) && is_stdin(options.right))
    return Report(err, kApplyUnreadable, "LEFT and RIGHT cannot both be standard input");
  InputFile left, right;
  if (std::string problem = left.Open(options.left); !problem.empty()) return Report(err, kApplyBadInput, problem);
  if (std::string problem = right.Open(options.right); !problem.empty()) return Report(err, kApplyBadInput, problem);
  CsvReader left_reader(left.fd(), separator), right_reader(right.fd(), separator);
  PipelineInput pipeline;
  if (std::string problem = ReadFirst(left_reader, left, pipeline.first, pipeline.first_status); !problem.empty())
    return Report(err, kApplyBadInput, problem);
  CsvBatch right_first;
  CsvReader::Status right_status;
  if (std::string problem = ReadFirst(right_reader, right, right_first, right_status); !problem.empty())
    return Report(err, kApplyBadInput, problem);

  ReplacingOutput output_file;
  const bool to_stdout = options.output.empty() || options.output == "-";
  if (!to_stdout) {
    if (std::string problem = output_file.Open(options.output); !problem.empty())
      return Report(err, kApplyBadInput, problem);
  }
  // The columns: each file's from its first record (none when it is empty).
  const ColumnNames left_columns = ColumnsOf(pipeline.first, options.header);
  const ColumnNames right_columns = ColumnsOf(right_first, options.header);
  MatchPlan plan;
  auto resolved = ResolveColumns(options, left.name(), left_columns, right.name(), right_columns);
  if (const auto* message = std::get_if<std::string>(&resolved)) return Report(err, kApplyUnreadable, *message);
  plan.with_rank = options.top.has_value();
  std::string header_line;
  if (options.header) {
    auto line = HeaderLine(left_columns, plan.with_rank, std::get<JoinColumns>(resolved).shown_names, separator,
                           left_reader.first_line_end_is_crlf() ? "\r\n" : "\n");
    if (line.index() == 1) return Report(err, kApplyUnreadable, std::get<1>(line));
    header_line = std::move(std::get<0>(line));
  }
  const JoinColumns& join = std::get<JoinColumns>(resolved);
  plan.left_key = join.left_key;
  plan.left_blocks = join.left_blocks;
  const RightColumns& wanted = join.right;

  RightTable table;
  std::optional<CsvError> right_non_utf8;
  if (std::string problem = ReadRight(right_reader, right, std::move(right_first), right_status, options.header,
                                      right_columns, wanted, table, right_non_utf8);
      !problem.empty())
    return Report(err, kApplyBadInput, problem);
  if (right_non_utf8) WarnNonUtf8(err, "match", right.name(), *right_non_utf8, right_columns);

  plan.separator = separator;
  plan.right = &table;
  plan.query = fuzzy::KeyQuery{.top = options.top.value_or(1), .min_score = options.min_score,
                               .every_key = options.score_every_row};
  plan.inner = options.inner;

  pipeline.make_worker = [&plan]() -> std::variant<std::unique_ptr<RowWorker>, std::string> {
    auto created = CreateInstance();
    if (!created) return "the component could not be created: " + Utf16ToUtf8(created.failure().description);
    return std::make_unique<MatchRows>(plan, std::move(created).value());
  };
  pipeline.columns = left_columns.count;
  pipeline.header = options.header;
  pipeline.first_skip = options.header ? 1 : 0;
  pipeline.reader = &left_reader;
  pipeline.line_end = left_reader.first_line_end_is_crlf() ? "\r\n" : "\n";
  if (left_reader.had_byte_order_mark()) pipeline.start_text = "\xEF\xBB\xBF";
  pipeline.start_text += header_line;
  pipeline.slice_rows = kMatchSliceRows;
  pipeline.out_fd = to_stdout ? STDOUT_FILENO : output_file.fd();
  pipeline.jobs = JobsFor(options.jobs);

  const PipelineOutcome outcome = RunWithProgress(std::move(pipeline), options.progress, left.size(), err);
  if (const std::optional<int> problem = RunProblem(outcome, left_columns, left.name(), options.output,
                                                    to_stdout ? nullptr : &output_file, "match", err))
    return *problem;
  if (outcome.failures.count == 0) return kApplyOk;
  const CallFailures& f = outcome.failures;
  const std::string rows = f.count == 1 ? "1 row shows #VALUE! because its search failed"
                                        : std::to_string(f.count) + " rows show #VALUE! because their searches failed";
  return Report(err, kApplyCallFailed, rows + "; the first: line " + std::to_string(f.line()) + ": " + f.message());
}

}  // namespace lorvane::cli
