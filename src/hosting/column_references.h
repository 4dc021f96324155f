// The columns of a table as formulas name them (`lorvane apply` and the Python package
// share the formula language), and --keep/--drop:
//
//   [name]   the column whose header is "name" (exactly; else in any letter case when
//            only one header matches); without a header row, a column letter in brackets
//   B, b     the column letter (A is the first column, Z the 26th, AA the 27th); a bare
//            name that is no column of the file is looked up as a header name
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosting/formula_tree.h"

namespace lorvane {

// The 0-based column of a letter name ("A" 0, "AA" 26), in either letter case; nullopt
// for anything else or a column past a million.
std::optional<std::size_t> ColumnFromLetters(std::u16string_view letters);
std::string ColumnLetters(std::size_t column);

struct ColumnNames {
  std::size_t count = 0;
  std::vector<std::string> headers;  // UTF-8; empty without a header row

  // "B (city)" with a header, "B" without.
  std::string Describe(std::size_t column) const;
  // What the file's columns are, for a message: "A name, B city".
  std::string Listing() const;
};

// The column of a reference, or a message that says why there is none.
std::variant<std::size_t, std::string> FindColumn(std::u16string_view name, bool bracketed, const ColumnNames& columns);

// A formula's cell references tied to the columns they name, in the order they are
// written; or the first that names no column, with its place in the formula.
struct ResolvedReference {
  const FormulaNode* node;
  std::size_t column;
};
struct ReferenceProblem {
  std::size_t position;
  std::string message;
};
std::variant<std::vector<ResolvedReference>, ReferenceProblem> ResolveReferences(const FormulaNode& tree,
                                                                                 const ColumnNames& columns);

// The input column whose place a result called `name` takes: the one whose header is
// exactly `name`; nullopt when no header is. Two or more headers of that name give a
// message naming them, as the result would stand for either (and a copy of the table
// would keep one of them under a name that no longer says which).
std::variant<std::optional<std::size_t>, std::string> ResultColumn(std::string_view name, const ColumnNames& columns);

// A comma-separated list of column names ("name,C,[last name]") for --keep and --drop.
std::variant<std::vector<std::size_t>, std::string> FindColumns(std::string_view list, const ColumnNames& columns);

}  // namespace lorvane
