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
#include <optional>
#include <string>
#include <string_view>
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

// A message when `count` values are more than the method takes in the one-per-parameter
// form ("lvTEST takes at most 0 arguments; the call gives 1"); nullopt when they fit.
std::optional<std::string> TooManyArguments(const MethodSpec& method, std::size_t count);

// Calls the method with the caller's values. Too many values in the one-per-parameter
// form end the call with a failure status before the function runs.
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

// The worksheet form's values arranged as the method's parameters: one per parameter,
// Missing for the ones not written, a list parameter's share gathered by ListArgument.
std::vector<WorksheetValue> ArrangeArguments(const MethodSpec& method, std::vector<WorksheetValue> written);

}  // namespace lorvane
