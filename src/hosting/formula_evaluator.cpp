#include "hosting/formula_evaluator.h"

#include <algorithm>

#include "hosting/varying_place.h"
#include "component/prepared_call_cache.h"

namespace lorvane {

Outcome<WorksheetValue> EvaluateFormula(const FormulaNode& formula, clsLorvane& lorvane,
                                        const ReferenceResolver& resolve) {
  return RepeatedEvaluation(formula).Evaluate(lorvane, resolve);
}

RepeatedEvaluation::RepeatedEvaluation(const FormulaNode& formula, bool prepared)
    : formula_(formula), prepared_(prepared) {
  constant_ = Prepare(formula);
}

// Calls are numbered in the order Evaluate reaches them: a call before its arguments'.
// Gives whether the node is constant: the same value on every evaluation.
bool RepeatedEvaluation::Prepare(const FormulaNode& node) {
  if (node.kind == FormulaNode::Kind::kReference) return false;
  if (node.kind != FormulaNode::Kind::kCall) return true;
  const MethodSpec& method = *node.method;
  const std::size_t index = calls_.size();
  calls_.emplace_back();
  std::vector<std::size_t> argument_calls;
  argument_calls.reserve(node.arguments.size());
  // A constant (a constant call included) is the same on every row; any other varies.
  std::vector<bool> varies(node.arguments.size(), false);
  for (std::size_t i = 0; i < node.arguments.size(); ++i) {
    argument_calls.push_back(calls_.size());
    varies[i] = !Prepare(node.arguments[i]);
  }
  const bool computed = std::find(varies.begin(), varies.end(), true) != varies.end();
  CallArguments& call = calls_[index];
  call.direct = node.arguments.size() <= method.params.size();
  for (const ParamSpec& param : method.params) call.direct = call.direct && !param.is_list();
  call.values.resize(method.params.size());
  call.constant = prepared_ && !computed && method.repeatable;
  if (prepared_) call.varying = VaryingPlaces(method, varies);
  call.argument_calls = std::move(argument_calls);
  call.end = calls_.size();
  return call.constant;
}

Outcome<WorksheetValue> RepeatedEvaluation::Evaluate(clsLorvane& lorvane, const ReferenceResolver& resolve) {
  std::size_t next_call = 0;
  return Evaluate(formula_, next_call, lorvane, resolve);
}

Outcome<WorksheetValue> RepeatedEvaluation::Evaluate(const FormulaNode& node, std::size_t& next_call,
                                                     clsLorvane& lorvane, const ReferenceResolver& resolve) {
  switch (node.kind) {
    case FormulaNode::Kind::kConstant: return node.constant;
    case FormulaNode::Kind::kOmitted: return WorksheetValue::Missing();
    case FormulaNode::Kind::kReference:
      if (const WorksheetValue* tied = TiedValue(node)) return *tied;
      if (!resolve) return MakeFailure(FailureCode::kInvalidArgument, u"References to cells are not available here");
      return resolve(node);
    case FormulaNode::Kind::kCall: break;
  }
  CallArguments& call = calls_[next_call++];
  if (call.folded) {
    next_call = call.end;
    return *call.folded;
  }
  if (!call.varying.empty() && (call.fixed_computed || ComputeFixed(node, call, lorvane, resolve))) {
    next_call = call.end;
    return EvaluateColumn(node, call, lorvane, resolve);
  }
  if (!call.constant) return EvaluateGeneral(node, call, next_call, lorvane, resolve);
  Outcome<WorksheetValue> outcome = EvaluateGeneral(node, call, next_call, lorvane, resolve);
  call.folded = outcome;
  return outcome;
}

// The fixed arguments as they stand in the formula (a constant call's computed once),
// the varying ones places only. A fixed call that fails leaves the general way to give
// that failure in its turn, on every row.
bool RepeatedEvaluation::ComputeFixed(const FormulaNode& node, CallArguments& call, clsLorvane& lorvane,
                                      const ReferenceResolver& resolve) {
  call.written.assign(node.arguments.size(), WorksheetValue::Missing());
  for (std::size_t i = 0; i < node.arguments.size(); ++i) {
    const FormulaNode& argument = node.arguments[i];
    if (argument.kind == FormulaNode::Kind::kOmitted) continue;
    if (std::find(call.varying.begin(), call.varying.end(), i) != call.varying.end()) continue;
    if (argument.kind == FormulaNode::Kind::kConstant) {
      call.written[i] = argument.constant;
      continue;
    }
    std::size_t at = call.argument_calls[i];
    Outcome<WorksheetValue> value = Evaluate(argument, at, lorvane, resolve);
    if (!value.ok()) {
      call.varying.clear();
      return false;
    }
    call.written[i] = std::move(value).value();
  }
  call.fixed_computed = true;
  for (std::size_t place : call.varying) {
    const WorksheetValue* tied = TiedValue(node.arguments[place]);
    call.row.push_back(tied != nullptr ? tied : &call.written[place]);
    if (tied == nullptr) call.computed.push_back(place);
  }
  return true;
}

const WorksheetValue* RepeatedEvaluation::TiedValue(const FormulaNode& reference) const {
  for (const auto& [node, value] : tied_)
    if (node == &reference) return value;
  return nullptr;
}

Outcome<WorksheetValue> RepeatedEvaluation::EvaluateColumn(const FormulaNode& node, CallArguments& call,
                                                           clsLorvane& lorvane, const ReferenceResolver& resolve) {
  if (call.varying.size() == 1 && call.column && call.column->body() != nullptr) {
    ++calls_made_;
    if (call.computed.empty()) return lorvane.CallColumn(*node.method, *call.column->body(), *call.row.front());
    // One varying argument, its body prepared: the cell alone, which lives only for the
    // call (most formulas; a row then costs no bookkeeping of other arguments).
    std::size_t at = call.argument_calls[call.varying.front()];
    LV_ASSIGN(const WorksheetValue cell, Evaluate(node.arguments[call.varying.front()], at, lorvane, resolve));
    return lorvane.CallColumn(*node.method, *call.column->body(), cell);
  }
  // This row's computed values live only for the call, so that a host's one-cell ranges
  // are let go at once (but where a body holds one); tied cells are read where they are.
  struct ReleaseRow {
    CallArguments& call;
    ~ReleaseRow() {
      for (std::size_t place : call.computed) call.written[place] = WorksheetValue::Missing();
    }
  } release{call};
  for (std::size_t place : call.computed) {
    std::size_t at = call.argument_calls[place];
    LV_ASSIGN(call.written[place], Evaluate(node.arguments[place], at, lorvane, resolve));
  }
  ++calls_made_;
  if (!call.column)
    call.column.emplace(*node.method, WorksheetPlan(*node.method, call.written.size()), call.varying, &preparations_);
  if (std::optional<Outcome<WorksheetValue>> outcome = call.column->Call(lorvane, call.written, call.row))
    return std::move(*outcome);
  // No body for these values: the general way with them; for every row from now on when
  // the body gives way for good.
  std::vector<WorksheetValue> args = call.written;
  for (std::size_t k = 0; k < call.varying.size(); ++k) args[call.varying[k]] = *call.row[k];
  if (call.column->general()) {
    for (std::size_t place : call.computed) call.written[place] = WorksheetValue::Missing();
    call.varying.clear();
    call.computed.clear();
    call.row.clear();
    call.column.reset();
  }
  return CallFunction(lorvane, *node.method, args, ArgumentForm::kWorksheet);
}

Outcome<WorksheetValue> RepeatedEvaluation::EvaluateGeneral(const FormulaNode& node, CallArguments& call,
                                                            std::size_t& next_call, clsLorvane& lorvane,
                                                            const ReferenceResolver& resolve) {
  if (call.direct) {
    // Arguments are computed from left to right, each straight into its parameter.
    // An omitted argument or a constant is stored in place, without the Outcome of a
    // recursive step: most arguments of a formula run row after row are such. A constant
    // that the last call left as it was is not copied again.
    for (std::size_t i = 0; i < call.values.size(); ++i) {
      const FormulaNode* argument = i < node.arguments.size() ? &node.arguments[i] : nullptr;
      if (argument == nullptr || argument->kind == FormulaNode::Kind::kOmitted) {
        call.values[i] = WorksheetValue::Missing();
      } else if (argument->kind == FormulaNode::Kind::kConstant) {
        if (!IdenticalValues(call.values[i], argument->constant)) call.values[i] = argument->constant;
      } else {
        LV_ASSIGN(call.values[i], Evaluate(*argument, next_call, lorvane, resolve));
      }
    }
  } else {
    std::vector<WorksheetValue> written;
    written.reserve(node.arguments.size());
    for (const FormulaNode& argument : node.arguments) {
      LV_ASSIGN(WorksheetValue value, Evaluate(argument, next_call, lorvane, resolve));
      written.push_back(std::move(value));
    }
    call.values = std::move(written);
  }
  // The caller's ranges are let go as soon as the call is over, so that a host refilling
  // its one-cell ranges in place (CellSlot) finds them unshared on the next row. Done by a
  // destructor, so that the result is still built in the caller's place, not moved.
  struct ReleaseRanges {
    std::vector<WorksheetValue>& values;
    ~ReleaseRanges() {
      for (WorksheetValue& value : values)
        if (value.is_range()) value = WorksheetValue::Empty();
    }
  } release{call.values};
  ++calls_made_;
  // A call whose arguments vary asks the instance's cache of single calls for nothing: a
  // host's cells never make a key, and bodies for such calls are this evaluation's own.
  struct WithoutCallCache {
    clsLorvane& lorvane;
    const bool used;
    ~WithoutCallCache() { lorvane.UsePreparedCalls(used); }
  } cache_set_aside{lorvane, lorvane.uses_prepared_calls()};
  if (!call.constant) lorvane.UsePreparedCalls(false);
  return CallFunction(lorvane, *node.method, call.values,
                      call.direct ? ArgumentForm::kOnePerParameter : ArgumentForm::kWorksheet);
}

}  // namespace lorvane
