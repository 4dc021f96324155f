// A formula as a worksheet cell holds it, read into a tree:
//
//   =lvGETWORD("one two three", 2)      a call with a text and a number
//   =lvSEARCH(A, " ", , 11)             an omitted argument; A a column reference
//   lvEXCLUDE("Hello, World", "o", "l") a list parameter's separate arguments
//
// ParseFormula (formula_parser.h) builds it and EvaluateFormula (formula_evaluator.h)
// computes it against a clsLorvane; `lorvane eval` and `lorvane apply` share both.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "component/method_table.h"
#include "component/values/worksheet_value.h"

namespace lorvane {

struct FormulaNode {
  enum class Kind {
    kConstant,   // a number, text, TRUE/FALSE, an error value or an array constant
    kOmitted,    // an empty place in an argument list: Missing
    kCall,       // a function of the method table
    kReference,  // a cell or column reference, resolved by the caller's hook
  };
  Kind kind = Kind::kConstant;
  // Where the node starts in the formula, in UTF-16 code units from 0.
  std::size_t position = 0;
  WorksheetValue constant;             // kConstant
  const MethodSpec* method = nullptr;  // kCall
  // kCall: the arguments as written, before a list parameter gathers its share.
  std::vector<FormulaNode> arguments;
  // kReference: the name as written, without the brackets of "[name]".
  std::u16string reference;
  bool bracketed = false;  // kReference: written as "[name]"
};

}  // namespace lorvane
