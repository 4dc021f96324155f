/*
 * Prepares calls to the component: ThreadInstance supplies the instance, and PlanArguments works
 * out which written argument feeds which parameter without seeing a value. A plan holds only
 * indices, so one plan can serve many rows of values.
 */
#include "method_call.h"

#include <memory>

#include "hosting/instance.h"

namespace lorvane::python {

// The thread keeps ownership, so the pointer must not be used after the thread ends. A failed
// creation leaves `instance` null, and the thread's next call tries again.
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
  bool has_list = false;
  for (const ParamSpec& param : method.params) has_list = has_list || param.is_list();
  if (!has_list) {
    if (auto too_many = TooManyArguments(method, positional)) return *too_many;
  }
  ArgumentPlan plan;
  plan.parameters.resize(count);
  const std::vector<ArgumentShare> shares = WorksheetShares(method, positional);
  for (std::size_t p = 0; p < count; ++p) {
    ArgumentPlan::Parameter& parameter = plan.parameters[p];
    parameter.gathered = method.params[p].is_list();
    for (std::size_t i = shares[p].begin; i < shares[p].end; ++i) parameter.sources.push_back(i);
  }
  const std::string name(method.name);
  for (std::size_t k = 0; k < keywords.size(); ++k) {
    std::size_t p = 0;
    while (p < count && method.params[p].name != keywords[k]) ++p;
    if (p == count) return name + "() got an unexpected keyword argument '" + keywords[k] + "'";
    ArgumentPlan::Parameter& parameter = plan.parameters[p];
    if (!parameter.sources.empty()) return name + "() got multiple values for argument '" + keywords[k] + "'";
    // Written arguments are numbered with the positional ones first: after 2 positional arguments,
    // the keywords are numbers 2, 3 and so on. A non-empty `sources` therefore means that a
    // positional argument or an earlier keyword has already filled the parameter.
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
