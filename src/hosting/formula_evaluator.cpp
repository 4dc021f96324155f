#include "hosting/formula_evaluator.h"

#include "hosting/varying_place.h"

namespace lorvane {

Outcome<WorksheetValue> EvaluateFormula(const FormulaNode& formula, clsLorvane& lorvane,
                                        const ReferenceResolver& resolve) {
  return RepeatedEvaluation(formula).Evaluate(lorvane, resolve);
}

RepeatedEvaluation::RepeatedEvaluation(const FormulaNode& formula, bool column_bodies)
    : formula_(formula), column_bodies_(column_bodies) {
  Prepare(formula);
}

// Calls are numbered in the order Evaluate reaches them: a call before its arguments'.
void RepeatedEvaluation::Prepare(const FormulaNode& node) {
  if (node.kind != FormulaNode::Kind::kCall) return;
  const MethodSpec& method = *node.method;
  bool direct = node.arguments.size() <= method.params.size();
  for (const ParamSpec& param : method.params) direct = direct && !param.is_list();
  std::size_t varying = kNoVarying;
  if (direct && column_bodies_) {
    // A constant or an omitted argument is the same on every row; any other is computed.
    std::vector<bool> varies(node.arguments.size(), false);
    for (std::size_t i = 0; i < node.arguments.size(); ++i) {
      const FormulaNode::Kind kind = node.arguments[i].kind;
      varies[i] = kind != FormulaNode::Kind::kConstant && kind != FormulaNode::Kind::kOmitted;
    }
    varying = VaryingPlace(method, varies).value_or(kNoVarying);
  }
  calls_.push_back(CallArguments{std::vector<WorksheetValue>(method.params.size()), direct, varying, false, nullptr});
  for (const FormulaNode& argument : node.arguments) Prepare(argument);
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
      if (!resolve) return MakeFailure(FailureCode::kInvalidArgument, u"References to cells are not available here");
      return resolve(node);
    case FormulaNode::Kind::kCall: break;
  }
  CallArguments& call = calls_[next_call++];
  if (call.varying != kNoVarying) {
    if (!call.column_prepared) {
      // The fixed arguments as they stand in the formula, the varying one a place only.
      for (std::size_t i = 0; i < call.values.size(); ++i) {
        const FormulaNode* argument = i < node.arguments.size() ? &node.arguments[i] : nullptr;
        const bool fixed = argument != nullptr && argument->kind == FormulaNode::Kind::kConstant;
        call.values[i] = fixed ? argument->constant : WorksheetValue::Missing();
      }
      call.column = node.method->prepare_column(call.values, call.varying);
      call.column_prepared = true;
    }
    if (call.column) return EvaluateColumn(node, call, next_call, lorvane, resolve);
  }
  if (call.direct) {
    // Arguments are computed from left to right, each straight into its parameter.
    // An omitted argument or a constant is stored in place, without the Outcome of a
    // recursive step: most arguments of a formula run row after row are such.
    for (std::size_t i = 0; i < call.values.size(); ++i) {
      const FormulaNode* argument = i < node.arguments.size() ? &node.arguments[i] : nullptr;
      if (argument == nullptr || argument->kind == FormulaNode::Kind::kOmitted) {
        call.values[i] = WorksheetValue::Missing();
      } else if (argument->kind == FormulaNode::Kind::kConstant) {
        call.values[i] = argument->constant;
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
  return CallFunction(lorvane, *node.method, call.values,
                      call.direct ? ArgumentForm::kOnePerParameter : ArgumentForm::kWorksheet);
}

Outcome<WorksheetValue> RepeatedEvaluation::EvaluateColumn(const FormulaNode& node, CallArguments& call,
                                                           std::size_t& next_call, clsLorvane& lorvane,
                                                           const ReferenceResolver& resolve) {
  // The cell lives only for the call, so that a host's one-cell range is let go at once.
  LV_ASSIGN(const WorksheetValue cell, Evaluate(node.arguments[call.varying], next_call, lorvane, resolve));
  return lorvane.CallColumn(*node.method, *call.column, cell);
}

}  // namespace lorvane
