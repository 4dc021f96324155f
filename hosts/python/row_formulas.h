// Formulas of the `lorvane apply` language over the rows of a table that the caller
// holds (a DataFrame): read once, tied to the table's columns by name or letter, then
// evaluated row by row, every referenced cell passed as a one-cell Range as a worksheet
// passes a cell.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/cell_reading.h"
#include "hosting/formula_evaluator.h"
#include "hosting/formula_tree.h"
#include "hosting/tied_references.h"

namespace lorvane::python {

// Why a formula cannot be used: where (in UTF-16 code units) and what.
struct FormulaProblem {
  std::size_t formula = 0;  // which of the formulas
  std::size_t position = 0;
  std::string message;
  std::string pointer;  // the formula on one line and a caret under the place
};

class RowFormulas {
 public:
  // The formulas for a table whose columns have these names (a reference is a name or a
  // column letter).
  static std::variant<RowFormulas, FormulaProblem> Read(const std::vector<std::u16string>& texts,
                                                         const std::vector<std::string>& column_names);

  std::size_t size() const { return formulas_.size(); }
  // The table's columns that the formulas read, each once; a row's cells are given in
  // this order.
  const std::vector<std::size_t>& referenced_columns() const { return referenced_; }

  // The evaluation of one thread, with its own argument lists.
  class Evaluation {
   public:
    explicit Evaluation(const RowFormulas& formulas);
    Evaluation(const Evaluation&) = delete;  // its resolvers refer to its own members
    Evaluation& operator=(const Evaluation&) = delete;
    // The cell of referenced column `c` (in the order of referenced_columns) for the next
    // row, written in place: a text into the storage of the last one.
    WorksheetValue& Cell(std::size_t c) { return cells_[c].Refill(); }
    // Formula `f` on that row.
    Outcome<WorksheetValue> Evaluate(clsLorvane& lorvane, std::size_t f);

   private:
    const RowFormulas& formulas_;
    std::vector<RepeatedEvaluation> evaluations_;
    std::vector<ReferenceResolver> resolvers_;
    std::vector<CellSlot> cells_;  // this row's cells as one-cell Ranges
  };

 private:
  struct Formula {
    std::unique_ptr<FormulaNode> tree;  // by pointer: the references point into it
    // Each reference of the tree and its place among the referenced columns.
    TiedReferences references;
  };
  std::vector<Formula> formulas_;
  std::vector<std::size_t> referenced_;
};

// A value as `lorvane apply` writes a result into one cell of its output.
std::string CellText(const WorksheetValue& value);

}  // namespace lorvane::python
