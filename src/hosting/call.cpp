/*
 * Turns the values a caller wrote into one value per parameter and runs the method on them. The
 * split works on counts and index ranges alone: WorksheetPlan deals the ranges, PlanArguments lays
 * keywords over them, and ArrangeArguments moves the values by the finished plan. CallFunction
 * passes the arranged vector on to clsLorvane::Call.
 */
#include "hosting/call.h"

#include <algorithm>
#include <iterator>

namespace lorvane {

std::vector<ArgumentShare> WorksheetShares(const MethodSpec& method, std::size_t count) {
  std::vector<ArgumentShare> shares;
  for (const ArgumentPlan::Parameter& parameter : WorksheetPlan(method, count).parameters)
    shares.push_back(parameter.share);
  return shares;
}

WorksheetValue ListArgument(std::vector<WorksheetValue> values) {
  return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(values)));
}

ArgumentPlan WorksheetPlan(const MethodSpec& method, std::size_t count) {
  const std::size_t parameters = method.params.size();
  ArgumentPlan plan;
  plan.parameters.resize(parameters);
  std::size_t next = 0;
  for (std::size_t p = 0; p < parameters; ++p) {
    // The list leaves one value for each parameter after it, as far as there are values.
    const bool list = method.params[p].is_list();
    const std::size_t after = parameters - p - 1;
    // Take three parameters with the list second. Five values give [0, 1), then the list has after
    // = 1 and takes [1, 4), then [4, 5). Two values fail the test 2 > 1 + 1, so the list stays
    // empty and the last parameter takes [1, 2). The comparison adds rather than subtracts because
    // count - after would wrap when values are few.
    const std::size_t end = !list ? std::min(count, next + 1) : count > next + after ? count - after : next;
    plan.parameters[p] = {ArgumentShare{next, end}, list};
    // Each share starts where the one before ended, so no value belongs to two parameters.
    next = end;
  }
  return plan;
}

std::variant<ArgumentPlan, std::string> PlanArguments(const MethodSpec& method, std::size_t positional,
                                                      std::span<const std::string> keywords) {
  const bool has_list = std::any_of(method.params.begin(), method.params.end(),
                                    [](const ParamSpec& param) { return param.is_list(); });
  // Without a list every positional value needs a parameter of its own; a list takes
  // whatever the others leave.
  if (!has_list) {
    if (auto too_many = TooManyArguments(method, positional)) return *too_many;
  }
  ArgumentPlan plan = WorksheetPlan(method, positional);
  const std::string name(method.name);
  for (std::size_t k = 0; k < keywords.size(); ++k) {
    const auto param = std::find_if(method.params.begin(), method.params.end(),
                                    [&](const ParamSpec& p) { return p.name == keywords[k]; });
    if (param == method.params.end()) return name + "() got an unexpected keyword argument '" + keywords[k] + "'";
    ArgumentPlan::Parameter& parameter = plan.parameters[static_cast<std::size_t>(param - method.params.begin())];
    // A share is nonempty whether a position or an earlier keyword filled it, so one test catches
    // both repeats. A list that the positional values left empty can still be named.
    if (parameter.share.begin != parameter.share.end)
      return name + "() got multiple values for argument '" + keywords[k] + "'";
    // Keyword values are numbered after the positional ones: with two positional values the first
    // keyword takes [2, 3). The gathered flag is cleared because a list given by name arrives
    // whole and would otherwise be wrapped in a second list.
    parameter = {ArgumentShare{positional + k, positional + k + 1}, false};
  }
  // Runs after the keywords, since they may fill what the positional values left open.
  for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
    const ArgumentShare& share = plan.parameters[p].share;
    if (!method.params[p].optional && share.begin == share.end)
      return name + "() missing required argument: '" + std::string(method.params[p].name) + "'";
  }
  return plan;
}

std::vector<WorksheetValue> ArrangeArguments(const MethodSpec& method, std::vector<WorksheetValue> written) {
  std::vector<WorksheetValue> args;
  ArrangeArguments(WorksheetPlan(method, written.size()),
                   [&](std::size_t i, WorksheetValue& target) { target = std::move(written[i]); }, args);
  return args;
}

Outcome<WorksheetValue> CallFunction(clsLorvane& lorvane, const MethodSpec& method, std::vector<WorksheetValue>& args,
                                     ArgumentForm form) {
  if (form == ArgumentForm::kWorksheet) {
    args = ArrangeArguments(method, std::move(args));
  } else if (args.size() < method.params.size()) {
    args.resize(method.params.size(), WorksheetValue::Missing());
  }  // more values than parameters: the component refuses them
  Outcome<WorksheetValue> outcome = lorvane.Call(method, args);
  if (outcome.ok() && method.result == ResultKind::kNone) outcome = WorksheetValue::Empty();
  return outcome;
}

Outcome<WorksheetValue> CallFunction(clsLorvane& lorvane, std::string_view name, std::vector<WorksheetValue>& args,
                                     ArgumentForm form) {
  const MethodSpec* method = FindMethod(name);
  // Returns before anything is arranged, so the caller's args are left as they were.
  if (method == nullptr) return MakeFailure(FailureCode::kInvalidArgument, u"Unknown method");
  return CallFunction(lorvane, *method, args, form);
}

}  // namespace lorvane
