// Computes a formula tree (formula_parser.h) with a clsLorvane instance.
//
// Arguments are computed from left to right, inner calls first; an omitted one is
// Missing, and each call goes through CallFunction in the worksheet form (hosting/call.h):
// a list parameter receives its share of the written arguments as one one-dimensional
// Array counted from 1. A call that ends with a failure status ends the
// whole formula with it. References are resolved by the caller's hook: `lorvane apply`
// gives each row's cells; without a hook a reference fails.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/call.h"
#include "hosting/formula_tree.h"

namespace lorvane {

using ReferenceResolver = std::function<Outcome<WorksheetValue>(const FormulaNode& reference)>;

Outcome<WorksheetValue> EvaluateFormula(const FormulaNode& formula, clsLorvane& lorvane,
                                        const ReferenceResolver& resolve = nullptr);

// One tree evaluated again and again (`lorvane apply`: once per row), with the argument
// lists of its calls kept from one evaluation to the next, so that a row costs no list
// allocations. A call whose arguments are all constant or omitted but one (a column's
// cell, or an inner call) runs the body that its method prepares for such a column, where
// it has one (ColumnBody): what does not depend on that argument is done at the first
// evaluation only. The tree must outlive it.
class RepeatedEvaluation {
 public:
  // Without `column_bodies`, every call takes its method's general way (for the tests
  // that compare the two).
  explicit RepeatedEvaluation(const FormulaNode& formula, bool column_bodies = true);
  Outcome<WorksheetValue> Evaluate(clsLorvane& lorvane, const ReferenceResolver& resolve = nullptr);

 private:
  struct CallArguments {
    std::vector<WorksheetValue> values;  // one per parameter
    bool direct;  // no list parameter: the written argument i is parameter i
    // The one argument that is neither constant nor omitted, in a direct call of a method
    // that prepares column bodies; kNoVarying otherwise.
    std::size_t varying;
    bool column_prepared = false;  // the method was asked for its body
    std::unique_ptr<ColumnBody> column;  // nullptr: the method took the general way
  };
  static constexpr std::size_t kNoVarying = static_cast<std::size_t>(-1);
  Outcome<WorksheetValue> EvaluateColumn(const FormulaNode& node, CallArguments& call, std::size_t& next_call,
                                         clsLorvane& lorvane, const ReferenceResolver& resolve);
  void Prepare(const FormulaNode& node);
  Outcome<WorksheetValue> Evaluate(const FormulaNode& node, std::size_t& next_call, clsLorvane& lorvane,
                                   const ReferenceResolver& resolve);
  const FormulaNode& formula_;
  const bool column_bodies_;
  std::vector<CallArguments> calls_;  // the call nodes in the order they are computed
};

}  // namespace lorvane
