#include "method_call.h"

#include <memory>
#include <new>

#include "hosting/instance.h"

namespace lorvane::python {

Outcome<WorksheetValue> CallMethod(clsLorvane& lorvane, const MethodSpec& method, std::vector<WorksheetValue>& args) {
  try {
    args.resize(method.params.size(), WorksheetValue::Missing());
    Outcome<WorksheetValue> outcome = lorvane.Call(method, args);
    if (outcome.ok() && method.result == ResultKind::kNone) return WorksheetValue();
    return outcome;
  } catch (const std::bad_alloc&) {
    return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
  }
}

Outcome<clsLorvane*> ThreadInstance() {
  thread_local std::unique_ptr<clsLorvane> instance;
  if (!instance) {
    auto created = CreateInstance();
    if (!created.ok()) return created.failure();
    instance = std::move(*created);
  }
  return instance.get();
}

std::variant<ArgumentPlan, std::string> PlanArguments(const MethodSpec& method, std::size_t positional,
                                                      const std::vector<std::string>& keywords) {
  const std::size_t count = method.params.size();
  ArgumentPlan plan;
  plan.parameters.resize(count);
  std::size_t list = count;
  for (std::size_t p = 0; p < count; ++p)
    if (method.params[p].is_list()) list = p;
  const std::string name(method.name);
  if (list == count && positional > count) {
    return name + "() takes at most " + std::to_string(count) + (count == 1 ? " argument" : " arguments") + " (" +
           std::to_string(positional) + " given)";
  }
  // Positional arguments: the parameters before the list in order, the ones after it
  // from the end, the list the rest.
  const std::size_t after = list == count ? 0 : count - list - 1;
  const std::size_t before = list == count ? count : list;
  std::size_t next = 0;
  for (std::size_t p = 0; p < before && next < positional; ++p) plan.parameters[p].sources.push_back(next++);
  if (list != count) {
    const std::size_t list_end = positional > next + after ? positional - after : next;
    plan.parameters[list].gathered = true;
    for (; next < list_end; ++next) plan.parameters[list].sources.push_back(next);
    for (std::size_t p = list + 1; p < count && next < positional; ++p) plan.parameters[p].sources.push_back(next++);
  }
  for (std::size_t k = 0; k < keywords.size(); ++k) {
    std::size_t p = 0;
    while (p < count && method.params[p].name != keywords[k]) ++p;
    if (p == count) return name + "() got an unexpected keyword argument '" + keywords[k] + "'";
    ArgumentPlan::Parameter& parameter = plan.parameters[p];
    if (!parameter.sources.empty()) return name + "() got multiple values for argument '" + keywords[k] + "'";
    parameter.sources.push_back(positional + k);
    parameter.gathered = false;  // by its keyword a list parameter is given whole
  }
  for (std::size_t p = 0; p < count; ++p) {
    if (!method.params[p].optional && plan.parameters[p].sources.empty())
      return name + "() missing required argument: '" + std::string(method.params[p].name) + "'";
  }
  return plan;
}

}  // namespace lorvane::python
