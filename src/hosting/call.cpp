/*
 * Lines a caller's values up with a method's parameters and runs the method on them. In the
 * worksheet form ArrangeArguments moves the values into place by the index ranges that
 * WorksheetShares computes; in the other form the vector is only padded. Either way args has one
 * entry per parameter by the time lorvane.Call gets it, and it is the caller's own vector that
 * changes.
 */
#include "hosting/call.h"

#include <algorithm>
#include <iterator>

namespace lorvane {

std::optional<std::string> TooManyArguments(const MethodSpec& method, std::size_t count) {
  const std::size_t most = method.params.size();
  if (count <= most) return std::nullopt;
  return std::string(method.name) + " takes at most " + std::to_string(most) +
         (most == 1 ? " argument" : " arguments") + "; the call gives " + std::to_string(count);
}

std::vector<ArgumentShare> WorksheetShares(const MethodSpec& method, std::size_t count) {
  const std::size_t parameters = method.params.size();
  std::vector<ArgumentShare> shares(parameters);
  std::size_t next = 0;
  for (std::size_t p = 0; p < parameters; ++p) {
    // The list leaves one value for each parameter after it, as far as there are values.
    const std::size_t after = parameters - p - 1;
    // With parameters x, list, y and 5 values, the list has next 1 and after 1, so it ends at 5 -
    // 1 = 4 and y takes the last value. With 2 values, 2 > 1 + 1 fails, so the list's share is
    // empty and y gets the second. The test also keeps count - after from wrapping below zero.
    const std::size_t end = !method.params[p].is_list() ? std::min(count, next + 1)
                            : count > next + after     ? count - after
                                                       : next;
    shares[p] = ArgumentShare{next, end};
    next = end;
  }
  return shares;
}

WorksheetValue ListArgument(std::vector<WorksheetValue> values) {
  return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(values)));
}

std::vector<WorksheetValue> ArrangeArguments(const MethodSpec& method, std::vector<WorksheetValue> written) {
  const std::vector<ArgumentShare> shares = WorksheetShares(method, written.size());
  std::vector<WorksheetValue> args;
  args.reserve(shares.size());
  for (std::size_t p = 0; p < shares.size(); ++p) {
    // Shares do not overlap or pass the end of written, so each value is moved out at most once.
    const auto begin = written.begin() + static_cast<std::ptrdiff_t>(shares[p].begin);
    const auto end = written.begin() + static_cast<std::ptrdiff_t>(shares[p].end);
    if (method.params[p].is_list()) {
      args.push_back(ListArgument(std::vector<WorksheetValue>(std::make_move_iterator(begin), std::make_move_iterator(end))));
    } else {
      args.push_back(begin != end ? std::move(*begin) : WorksheetValue::Missing());
    }
  }
  return args;
}

Outcome<WorksheetValue> CallFunction(clsLorvane& lorvane, const MethodSpec& method, std::vector<WorksheetValue>& args,
                                     ArgumentForm form) {
  if (form == ArgumentForm::kWorksheet) {
    args = ArrangeArguments(method, std::move(args));
  } else if (args.size() > method.params.size()) {
    return InvalidArgument(u"Wrong number of arguments or invalid property assignment");
  } else {
    // After the check above this can only lengthen args, never cut a value off.
    args.resize(method.params.size(), WorksheetValue::Missing());
  }
  Outcome<WorksheetValue> outcome = lorvane.Call(method, args);
  // Only a success is replaced, so a failure still reaches the caller.
  if (outcome.ok() && method.result == ResultKind::kNone) outcome = WorksheetValue::Empty();
  return outcome;
}

Outcome<WorksheetValue> CallFunction(clsLorvane& lorvane, std::string_view name, std::vector<WorksheetValue>& args,
                                     ArgumentForm form) {
  const MethodSpec* method = FindMethod(name);
  if (method == nullptr) return MakeFailure(FailureCode::kInvalidArgument, u"Unknown method");
  return CallFunction(lorvane, *method, args, form);
}

}  // namespace lorvane
