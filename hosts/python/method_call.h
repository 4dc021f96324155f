// How the package's calls reach the component: the instance of each thread, and how the
// arguments of a Python call (positional ones, then keywords) become the method's
// parameters. The call itself is the host layer's CallFunction (hosting/call.h).
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/call.h"

namespace lorvane::python {

// The instance of the calling thread, made at its first call: the module-level functions
// and every worker of a column call use their thread's own.
Outcome<clsLorvane*> ThreadInstance();

// Where the written arguments go. The positional ones are split as a worksheet splits
// them (WorksheetShares); a keyword names one parameter, a list parameter by its keyword
// taking one value that is the whole list.
struct ArgumentPlan {
  struct Parameter {
    std::vector<std::size_t> sources;  // indices of the written arguments; none: Missing
    bool gathered = false;             // a list parameter made from `sources` as one Array
  };
  std::vector<Parameter> parameters;
};

// `keywords` are the keyword names in the order given; their values are the written
// arguments after the positional ones. Gives the message of a TypeError when the
// arguments do not fit (too many, an unknown or repeated keyword, a required parameter
// not given).
std::variant<ArgumentPlan, std::string> PlanArguments(const MethodSpec& method, std::size_t positional,
                                                      const std::vector<std::string>& keywords);

// The parameters' values, one per parameter, from `written(i)`, the value of written
// argument i (a column call gives each row's own).
template <class WrittenValue>
void ArrangeArguments(const ArgumentPlan& plan, WrittenValue&& written, std::vector<WorksheetValue>& args) {
  args.resize(plan.parameters.size());
  for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
    const ArgumentPlan::Parameter& parameter = plan.parameters[p];
    if (parameter.gathered) {
      std::vector<WorksheetValue> list;
      list.reserve(parameter.sources.size());
      for (const std::size_t source : parameter.sources) list.push_back(written(source));
      args[p] = ListArgument(std::move(list));
    } else if (parameter.sources.empty()) {
      args[p] = WorksheetValue::Missing();
    } else {
      args[p] = written(parameter.sources.front());
    }
  }
}

}  // namespace lorvane::python
