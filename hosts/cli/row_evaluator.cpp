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
    : plan_(plan),
      lorvane_(lorvane),
      cells_(plan.columns.count),
      results_(plan.formulas.size()),
      failed_(plan.formulas.size(), false),
      passed_(plan.formulas.size(), false),
      constant_fields_(plan.formulas.size()),
      constant_text_fields_(plan.formulas.size()) {
  for (const PlannedFormula& formula : plan.formulas) {
    evaluations_.emplace_back(*formula.formula.tree);
    for (const auto& [reference, column] : formula.references) evaluations_.back().TieCell(*reference, cells_[column].value());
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
    passed_[f] = false;
    failed_[f] = false;
    if (constant_fields_[f]) continue;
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
      results_[f] = std::move(result).value();
      if (evaluations_[f].constant()) {
        constant_fields_[f].emplace();
        AppendResultField(results_[f], join, plan_.separator, *constant_fields_[f]);
      }
    } else {
      failures.Add(record.line, formula.formula.name, result.failure());
      failed_[f] = true;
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
    if (!column.is_result) {
      AppendCsvField(out, batch.field(record, column.index), plan_.separator);
    } else if (passed_[column.index]) {
      out.append(batch.field(record, *plan_.formulas[column.index].passes_column));
    } else if (constant_fields_[column.index]) {
      out.append(*constant_fields_[column.index]);
    } else if (failed_[column.index]) {
      out.append("#VALUE!");
    } else if (const WorksheetValue& result = results_[column.index]; result.is_text() && !result.owns_text()) {
      // A constant text (a trap's "#VALUE!", a default given back) never changes, so its
      // field is made once, at the first row that gives it, and copied after.
      ConstantTextField& kept = constant_text_fields_[column.index];
      if (kept.text != &result.text()) {
        kept.text = &result.text();
        kept.field.clear();
        AppendResultField(result, join, plan_.separator, kept.field);
      }
      out.append(kept.field);
    } else {
      AppendResultField(result, join, plan_.separator, out);
    }
  }
  // A text's storage goes back to the instance for the next row's result (TakeSpareText).
  for (WorksheetValue& result : results_) {
    if (result.owns_text()) lorvane_.KeepSpareText(std::move(result).TakeText());
    if (result.is_range() || result.is_array() || result.is_text()) result = WorksheetValue::Empty();
  }
  // A row of one empty field would be an empty line, which CSV readers skip (this one
  // too): written as "" it stays a row.
  if (out.size() == row_start) out.append("\"\"");
  out.append(line_end);
}

}  // namespace lorvane::cli
