// The one way a host calls a worksheet function: the steps that are the same for every
// host, done here once.
//
//   std::vector<WorksheetValue> args = {TextValue(u"one two three"), TextValue(u" ")};
//   Outcome<WorksheetValue> result = CallFunction(lorvane, "lvsearch", args);
//   // *result is the Number 4; args hold the ten arguments as they stand after the
//   // call, with the defaults that lvSEARCH wrote back.
//
// The caller's values are padded with Missing to one per parameter; in the worksheet
// form a list parameter first gathers its share of them into one Array. A method without
// a result (lvABOUT) gives Empty. A failure status comes back as the Failure, the
// arguments as they stand all the same. Exhausted memory inside the call is a failure
// too (clsLorvane::Call turns it into one, so that a trap can handle it). Every
// conversion of an argument is the function's own, in its own order: nothing here looks
// at what the values hold.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "component/cls_lorvane.h"

namespace lorvane {

enum class ArgumentForm {
  // Value i is parameter i; a list parameter takes one Array (`lorvane call`, Calc).
  kOnePerParameter,
  // As a worksheet formula writes them: a list parameter takes every value that the
  // parameters after it do not need, gathered into one Array (`lorvane eval`, `apply`).
  kWorksheet,
};

// Calls the method with the caller's values. Too many values in the one-per-parameter
// form end the call with a failure status before the function runs, with the message of
// TooManyArguments (component/cls_lorvane.h), the one check of the count.
Outcome<WorksheetValue> CallFunction(clsLorvane& lorvane, const MethodSpec& method, std::vector<WorksheetValue>& args,
                                     ArgumentForm form = ArgumentForm::kOnePerParameter);
// By name, without regard to letter case; a failure status when there is no such method.
Outcome<WorksheetValue> CallFunction(clsLorvane& lorvane, std::string_view name, std::vector<WorksheetValue>& args,
                                     ArgumentForm form = ArgumentForm::kOnePerParameter);

// The worksheet form's split of `count` written values among the method's parameters:
// parameter p takes the values [begin, end) of its share. The parameters before a list
// parameter take one each in order, the ones after it one each of those that are left,
// and the list takes every value that they do not need. A parameter without a value is
// Missing; values past the last parameter of a method without a list take no part.
struct ArgumentShare {
  std::size_t begin = 0, end = 0;
};
std::vector<ArgumentShare> WorksheetShares(const MethodSpec& method, std::size_t count);

// A list parameter's values as the one Array it takes: one-dimensional, counted from 1.
WorksheetValue ListArgument(std::vector<WorksheetValue> values);

// Where each parameter's value comes from: the caller's written values are numbered, and
// parameter p takes the values [begin, end); a gathered one takes them as one list
// (ListArgument), any other the first of them, or Missing when there is none.
struct ArgumentPlan {
  struct Parameter {
    ArgumentShare share;
    bool gathered = false;
  };
  std::vector<Parameter> parameters;
};

// The worksheet form's plan of `count` values (WorksheetShares, a list parameter
// gathered).
ArgumentPlan WorksheetPlan(const MethodSpec& method, std::size_t count);

// The plan of a host whose callers also name parameters (Python's keywords): the
// `positional` values first, split as the worksheet form splits them, then one value for
// each of `keywords` in order, which gives its parameter that one value (a list
// parameter by its name takes the whole list). A message when the values do not fit:
// too many, an unknown or repeated name, a required parameter not given.
std::variant<ArgumentPlan, std::string> PlanArguments(const MethodSpec& method, std::size_t positional,
                                                      std::span<const std::string> keywords);

// The parameters' values by the plan, one per parameter, into `args` (its values are
// reused, so that a text's storage serves row after row): `put(i, target)` writes the
// written value i into `target`.
template <class Put>
void ArrangeArguments(const ArgumentPlan& plan, Put&& put, std::vector<WorksheetValue>& args) {
  args.resize(plan.parameters.size());
  for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
    const ArgumentPlan::Parameter& parameter = plan.parameters[p];
    if (parameter.gathered) {
      std::vector<WorksheetValue> list(parameter.share.end - parameter.share.begin);
      for (std::size_t i = parameter.share.begin; i < parameter.share.end; ++i) put(i, list[i - parameter.share.begin]);
      args[p] = ListArgument(std::move(list));
    } else if (parameter.share.begin == parameter.share.end) {
      args[p].AssignMissing();
    } else {
      put(parameter.share.begin, args[p]);
    }
  }
}

// The worksheet form's values arranged as the method's parameters: one per parameter,
// Missing for the ones not written, a list parameter's share gathered by ListArgument.
std::vector<WorksheetValue> ArrangeArguments(const MethodSpec& method, std::vector<WorksheetValue> written);

}  // namespace lorvane
