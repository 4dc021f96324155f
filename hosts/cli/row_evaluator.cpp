#include "row_evaluator.h"

#include "component/values/utf.h"
#include "hosting/cell_reading.h"
#include "hosting/csv_writer.h"
#include "hosting/tied_references.h"
#include "result_cell.h"

namespace lorvane::cli {

void CallFailures::Add(std::uint64_t at_line, const std::string& name, const Failure& failed) {
  if (!any()) formula_name = name;
  FirstFailure::Add(at_line, 0, failed);
}

void CallFailures::Merge(const CallFailures& other) {
  if (other.any() && (!any() || other.row < row)) formula_name = other.formula_name;
  FirstFailure::Merge(other);
}

std::string CallFailures::message() const {
  return Utf16ToUtf8(failure.description) + " (error " + std::to_string(static_cast<int>(failure.code)) + ")";
}

RowEvaluator::RowEvaluator(const ApplyPlan& plan, clsLorvane& lorvane)
    : plan_(plan), lorvane_(lorvane), cells_(plan.columns.count), results_(std::make_unique<OutputBuffer[]>(plan.formulas.size())),
      passed_(plan.formulas.size(), false) {
  for (const PlannedFormula& formula : plan.formulas) {
    evaluations_.emplace_back(*formula.formula.tree);
    resolvers_.push_back(ResolveTied(formula.references, [this](std::size_t column) { return cells_[column].value(); }));
  }
}

void RowEvaluator::AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end,
                             std::string& out, CallFailures& failures) {
  for (const std::size_t column : plan_.referenced_columns)
    cells_[column].Read(batch.field(record, column), plan_.keep_text);
  const std::string* join = plan_.join ? &*plan_.join : nullptr;
  for (std::size_t f = 0; f < plan_.formulas.size(); ++f) {
    const PlannedFormula& formula = plan_.formulas[f];
    OutputBuffer& shown = results_[f];
    shown.Clear();
    passed_[f] = false;
    if (formula.passes_column) {
      // An unquoted ASCII field that shows as itself is the result as it stands.
      const std::size_t column = *formula.passes_column;
      const std::string_view field = batch.field(record, column);
      passed_[f] = batch.plain_ascii(record, column) && ShowsAsWritten(field, plan_.keep_text);
      if (passed_[f]) continue;
      cells_[column].Read(field, plan_.keep_text);
    }
    Outcome<WorksheetValue> result = evaluations_[f].Evaluate(lorvane_, resolvers_[f]);
    if (result.ok()) {
      WriteResultCell(*result, join, shown);
    } else {
      failures.Add(record.line, formula.formula.name, result.failure());
      shown.Append("#VALUE!");
    }
  }
  const std::size_t row_start = out.size();
  std::size_t c = 0;
  if (plan_.input_row_first && record.raw_as_written) {
    out.append(batch.raw(record));  // the input's fields as they were read
    c = plan_.columns.count;
  }
  for (; c < plan_.output.size(); ++c) {
    if (c > 0) out.push_back(plan_.separator);
    const OutputColumn& column = plan_.output[c];
    if (column.is_result && passed_[column.index]) {
      out.append(batch.field(record, *plan_.formulas[column.index].passes_column));
      continue;
    }
    AppendCsvField(out, column.is_result ? std::string_view(results_[column.index].text()) : batch.field(record, column.index),
                   plan_.separator);
  }
  // A row of one empty field would be an empty line, which CSV readers skip (this one
  // too): written as "" it stays a row.
  if (out.size() == row_start) out.append("\"\"");
  out.append(line_end);
}

}  // namespace lorvane::cli
