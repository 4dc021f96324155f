// One worker's evaluation of the plan's formulas on rows of input, with its own
// clsLorvane instance: each referenced cell passed as a one-cell Range (as a worksheet
// passes a cell), the results written as output rows. The trees are read once for the
// whole run; what a row needs (cell values, result texts) lives in buffers kept from row
// to row.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apply_plan.h"
#include "component/cls_lorvane.h"
#include "hosting/cell_reading.h"
#include "hosting/csv_reader.h"
#include "hosting/first_failure.h"
#include "hosting/formula_evaluator.h"
#include "hosting/output_buffer.h"

namespace lorvane::cli {

// Cells whose call ended with a failure status: they show "#VALUE!", and the first is
// reported, by its line and the name of its formula (empty for match's searches).
struct CallFailures : FirstFailure {
  std::string formula_name;  // of the first

  void Add(std::uint64_t at_line, const std::string& name, const Failure& failed);
  // Adds failures of other rows of the input.
  void Merge(const CallFailures& other);
  std::uint64_t line() const { return row; }
  // The first's message and code: "Type mismatch (error 13)".
  std::string message() const;
};

class RowEvaluator {
 public:
  RowEvaluator(const ApplyPlan& plan, clsLorvane& lorvane);
  RowEvaluator(const RowEvaluator&) = delete;  // its resolvers refer to its own buffers
  RowEvaluator& operator=(const RowEvaluator&) = delete;

  // Appends the output row of one record, ending in `line_end`.
  void AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end, std::string& out,
                 CallFailures& failures);

 private:
  const ApplyPlan& plan_;
  clsLorvane& lorvane_;
  std::vector<CellSlot> cells_;  // by input column: this row's referenced cells
  std::vector<RepeatedEvaluation> evaluations_;  // by formula
  std::vector<ReferenceResolver> resolvers_;     // by formula: the row's cells of cells_
  // By formula: this row's result (let go once the row is written, so that the cells'
  // ranges are unshared again for the next row's cells), and whether it failed.
  std::vector<WorksheetValue> results_;
  std::vector<char> failed_;
  std::vector<char> passed_;  // by formula: this row's result is its column's field as read
  // By formula: the field of a constant formula's result, made at its first row and
  // written as it stands on every row after it.
  std::vector<std::optional<std::string>> constant_fields_;
  // By formula: the field of the last result that was a constant text (ConstantText), by
  // the text's address, which such a text keeps to the end of the program.
  struct ConstantTextField {
    const std::u16string* text = nullptr;
    std::string field;
  };
  std::vector<ConstantTextField> constant_text_fields_;
};

}  // namespace lorvane::cli
