// Reads a formula written as in a worksheet cell into a FormulaNode tree.
//
// The syntax: an optional leading "="; function names of the method table in any letter
// case, each followed by its arguments in parentheses, separated by commas; an empty
// place for an omitted argument; texts in double quotes (a doubled quote stands for one);
// numbers with "." as the decimal point and an optional exponent, with an optional sign;
// TRUE and FALSE; the error values #NULL!, #DIV/0!, #VALUE!, #REF!, #NAME?, #NUM! and
// #N/A; array constants of such values, "," between columns and ";" between rows
// ({1,2;3,4}). A function with a list parameter takes the list as separate arguments.
// White space may stand between the parts.
//
// With references allowed, "[name]" and a bare name that is not a function call are
// references, which the caller resolves at evaluation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "hosting/formula_tree.h"

namespace lorvane {

// Calls nest at most this deep: the tree is walked by recursion.
inline constexpr int kMaxFormulaDepth = 100;

struct FormulaOptions {
  bool references = false;
};

struct FormulaSyntaxError {
  std::size_t position;  // in UTF-16 code units from 0
  std::string message;
};

std::variant<FormulaNode, FormulaSyntaxError> ParseFormula(std::u16string_view formula,
                                                           const FormulaOptions& options = {});

// The formula on one line and a caret under the place of the error, for a message.
std::string PointAt(std::u16string_view formula, std::size_t position);

}  // namespace lorvane
