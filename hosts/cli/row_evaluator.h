// One worker's evaluation of the plan's formulas on rows of input, with its own
// clsLorvane instance: each referenced cell passed as a one-cell Range (as a worksheet
// passes a cell), the results written as output rows. The trees are read once for the
// whole run; what a row needs (cell values, result texts) lives in buffers kept from row
// to row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apply_plan.h"
#include "component/cls_lorvane.h"
#include "hosting/cell_reading.h"
#include "hosting/csv_reader.h"
#include "hosting/formula_evaluator.h"
#include "hosting/output_buffer.h"

namespace lorvane::cli {

// Cells whose call ended with a failure status: they show "#VALUE!", and the first is
// reported.
struct CallFailures {
  std::uint64_t count = 0;
  std::uint64_t line = 0;
  std::string formula;
  std::string message;

  void Add(std::uint64_t at_line, const std::string& formula_name, const Failure& failure);
  // Adds failures of rows that come later in the input.
  void Merge(const CallFailures& later);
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
  std::vector<ReferenceResolver> resolvers_;     // by formula
  std::unique_ptr<OutputBuffer[]> results_;  // by formula: this row's result as shown
  std::vector<char> passed_;  // by formula: this row's result is its column's field as read
};

}  // namespace lorvane::cli
