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
#include <optional>
#include <utility>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/call.h"
#include "hosting/formula_tree.h"
#include "hosting/varying_column_call.h"

namespace lorvane {

using ReferenceResolver = std::function<Outcome<WorksheetValue>(const FormulaNode& reference)>;

Outcome<WorksheetValue> EvaluateFormula(const FormulaNode& formula, clsLorvane& lorvane,
                                        const ReferenceResolver& resolve = nullptr);

// One tree evaluated again and again (`lorvane apply`: once per row), with the argument
// lists of its calls kept from one evaluation to the next, so that a row costs no list
// allocations. What does not depend on the row is done at the first evaluation only:
//  - a call whose arguments are all constant (constants, omitted ones, or such calls of
//    their own) is computed once, when its method is repeatable, and its outcome reused;
//  - a call whose arguments are not all constant, in a list parameter's share too, runs
//    the body that its method prepares for such a column where it has one (ColumnBody):
//    the body takes one varying argument as its cell; any other varying argument is
//    handed to the body row by row where it reads that argument per row (Rebind), and
//    otherwise a body is prepared again only on the rows where that argument's value
//    differs from the last one's. Where that happens on most of the first rows (two
//    columns of different texts), every later row takes the general way, which then
//    skips the instance's cache of single calls.
// The tree must outlive it.
class RepeatedEvaluation {
 public:
  // Without `prepared`, every call takes its method's general way on every evaluation
  // (for the tests that compare the two).
  explicit RepeatedEvaluation(const FormulaNode& formula, bool prepared = true);
  Outcome<WorksheetValue> Evaluate(clsLorvane& lorvane, const ReferenceResolver& resolve = nullptr);
  // Ties a reference node of the tree to the place where the host keeps its value, row
  // after row (a column's cell): a prepared body whose one varying argument is that
  // reference then reads the value there, without the resolver's copy, and so do the
  // bodies whose other varying arguments are such references. `value` must outlive the
  // evaluations and hold what the resolver gives for the reference on each evaluation,
  // which then reads it there wherever the reference stands, without the resolver.
  void TieCell(const FormulaNode& reference, const WorksheetValue& value) { tied_.push_back({&reference, &value}); }
  // How many calls of methods the evaluations so far have made (a prepared body's run
  // counts as one): what the tests count to show that constant calls ran once.
  std::size_t calls_made() const { return calls_made_; }
  // Whether every evaluation gives the same outcome: the formula is a constant, or a call
  // that is computed once (see above). A host may then keep what it makes of the outcome.
  bool constant() const { return constant_; }
  // How many bodies for a column the evaluations so far have asked methods for: what the
  // tests count to show that a body is kept from row to row.
  std::size_t preparations() const { return preparations_; }

 private:
  struct CallArguments {
    std::vector<WorksheetValue> values;  // one per parameter
    bool direct = true;  // no list parameter: the written argument i is parameter i
    // Every argument is constant and the method repeatable: `folded` keeps the outcome.
    bool constant = false;
    std::optional<Outcome<WorksheetValue>> folded;
    // The written arguments that are not constant, in a call of a method that prepares
    // column bodies (VaryingPlaces); empty where every row takes the general way.
    std::vector<std::size_t> varying;
    bool fixed_computed = false;  // `written` holds the fixed arguments
    // The written arguments: the fixed ones computed once, the varying ones this row's
    // during a row only.
    std::vector<WorksheetValue> written;
    std::optional<VaryingColumnCall> column;  // the body for the varying arguments, made at the first row
    // Per varying argument: where this row's value is, the host's cell for a tied
    // reference (TieCell), which a row then reads without a copy, else its place in
    // `written`, computed row by row.
    std::vector<const WorksheetValue*> row;
    std::vector<std::size_t> computed;  // the varying places computed row by row (not tied)
    // Where the calls inside each argument begin, and where those of this call end, in
    // the order of calls_.
    std::vector<std::size_t> argument_calls;
    std::size_t end = 0;
  };
  bool ComputeFixed(const FormulaNode& node, CallArguments& call, clsLorvane& lorvane, const ReferenceResolver& resolve);
  Outcome<WorksheetValue> EvaluateColumn(const FormulaNode& node, CallArguments& call, clsLorvane& lorvane,
                                         const ReferenceResolver& resolve);
  Outcome<WorksheetValue> EvaluateGeneral(const FormulaNode& node, CallArguments& call, std::size_t& next_call,
                                          clsLorvane& lorvane, const ReferenceResolver& resolve);
  bool Prepare(const FormulaNode& node);
  // The host's place of a reference's value (TieCell); nullptr where it is not tied.
  const WorksheetValue* TiedValue(const FormulaNode& reference) const;
  Outcome<WorksheetValue> Evaluate(const FormulaNode& node, std::size_t& next_call, clsLorvane& lorvane,
                                   const ReferenceResolver& resolve);
  const FormulaNode& formula_;
  const bool prepared_;
  std::vector<CallArguments> calls_;  // the call nodes in the order they are computed
  std::size_t calls_made_ = 0;
  std::size_t preparations_ = 0;
  bool constant_ = false;
  std::vector<std::pair<const FormulaNode*, const WorksheetValue*>> tied_;
};

}  // namespace lorvane
