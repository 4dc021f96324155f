// What `lorvane apply` does to every row, worked out once before the first row: the
// formulas read into trees with their references tied to input columns, and the columns
// of the output. Workers share one plan and never change it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "hosting/column_references.h"
#include "hosting/formula_tree.h"

namespace lorvane::cli {

struct ApplyOptions {
  std::string input = "-";  // "-": standard input
  std::string output;       // empty or "-": standard output
  std::vector<std::string> formulas;  // "name=FORMULA"
  bool tsv = false;
  bool keep_text = false;   // every cell Text, no number detection
  bool header = true;       // the first row names the columns
  std::optional<std::string> keep;  // input columns to write, in this order
  std::optional<std::string> drop;  // input columns not to write
  std::optional<std::string> join;  // separator for an Array result's cells
  unsigned jobs = 0;        // 0: one per core
  bool progress = true;     // on standard error when it is a terminal
  // The program ends right after the run (EndAfterRun): what the run holds is left for
  // the process's end to give back.
  bool program_ends = false;
};

// One --formula, read but not yet tied to the columns of a file.
struct ReadFormula {
  std::string name;  // the result column's header
  std::u16string text;
  std::unique_ptr<FormulaNode> tree;  // held by pointer: references point into it
};

struct PlannedFormula {
  ReadFormula formula;
  // Each reference node of the tree and the input column it stands for.
  std::vector<std::pair<const FormulaNode*, std::size_t>> references;
  // The output column that shows the result: a new one, or an input column it replaces.
  std::optional<std::size_t> replaces;
  // The formula is only a reference to this input column: where the cell shows as the
  // field's own bytes (ShowsAsWritten), they are the result, without a call.
  std::optional<std::size_t> passes_column;
};

struct OutputColumn {
  bool is_result;
  std::size_t index;  // input column or formula
};

struct ApplyPlan {
  char separator = ',';
  bool keep_text = false;
  std::optional<std::string> join;
  ColumnNames columns;
  std::vector<PlannedFormula> formulas;
  // The columns that formulas read, each once (a formula that only passes a column on
  // reads it only for the rows where its field is not shown as written).
  std::vector<std::size_t> referenced_columns;
  std::vector<OutputColumn> output;
  // The output row starts with every input column in input order, so that a record's own
  // bytes can start it when they are as the writer would write its fields.
  bool input_row_first = false;
};

// Reads "name=FORMULA"; the message (with the formula and a caret) when it cannot.
std::variant<ReadFormula, std::string> ReadFormulaOption(std::string_view option);

// Ties the formulas to the columns and lays out the output; a message naming the formula
// and the place for an unknown column. Without `pass_columns`, a formula that is only a
// reference is evaluated like any other (the plain way, for the tests that compare).
std::variant<ApplyPlan, std::string> MakeApplyPlan(const ApplyOptions& options, std::vector<ReadFormula> formulas,
                                                   ColumnNames columns, bool pass_columns = true);

}  // namespace lorvane::cli
