#include "hosting/call.h"

#include <iterator>

namespace lorvane {

std::optional<std::string> TooManyArguments(const MethodSpec& method, std::size_t count) {
  const std::size_t most = method.params.size();
  if (count <= most) return std::nullopt;
  return std::string(method.name) + " takes at most " + std::to_string(most) +
         (most == 1 ? " argument" : " arguments") + "; the call gives " + std::to_string(count);
}

std::vector<WorksheetValue> ArrangeArguments(const MethodSpec& method, std::vector<WorksheetValue> written) {
  const std::size_t count = method.params.size();
  std::vector<WorksheetValue> args;
  args.reserve(count);
  std::size_t next = 0;
  for (std::size_t p = 0; p < count; ++p) {
    if (!method.params[p].is_list()) {
      args.push_back(next < written.size() ? std::move(written[next++]) : WorksheetValue::Missing());
      continue;
    }
    // The list takes every written argument except those that the parameters after it need.
    const std::size_t after = count - p - 1;
    const std::size_t end = written.size() > next + after ? written.size() - after : next;
    std::vector<WorksheetValue> list(std::make_move_iterator(written.begin() + static_cast<std::ptrdiff_t>(next)),
                                     std::make_move_iterator(written.begin() + static_cast<std::ptrdiff_t>(end)));
    next = end;
    args.push_back(WorksheetValue::Array(ArrayValue::OneDimensional(std::move(list))));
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
    args.resize(method.params.size(), WorksheetValue::Missing());
  }
  Outcome<WorksheetValue> outcome = lorvane.Call(method, args);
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
