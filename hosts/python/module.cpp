// lorvane._core: the component for Python. The package (lorvane/__init__.py) builds a
// Python function for every method of the table from what methods() tells it, and calls
// back here with the method's slot.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "column_calls.h"
#include "component/method_table.h"
#include "component/values/utf.h"
#include "fuzzy_join.h"
#include "hosting/call.h"
#include "hosting/instance.h"
#include "method_call.h"
#include "python_values.h"
#include "row_formulas.h"

namespace lorvane::python {

namespace {

const MethodSpec& MethodOfSlot(int slot) {
  if (slot < 1 || static_cast<std::size_t>(slot) > MethodTable().size())
    throw py::value_error("no method has slot " + std::to_string(slot));
  return MethodBySlot(slot);
}

std::string Text(std::string_view text) { return std::string(text); }

py::list Methods() {
  py::list methods;
  for (const MethodSpec* method : MethodTable()) {
    py::list params;
    for (const ParamSpec& param : method->params) {
      py::dict p;
      p["name"] = Text(param.name);
      p["optional"] = param.optional;
      p["description"] = Text(param.description);
      p["default_text"] = Text(param.default_text);
      p["is_list"] = param.is_list();
      params.append(p);
    }
    py::dict m;
    m["slot"] = method->slot();
    m["name"] = Text(method->name);
    m["params"] = params;
    m["summary"] = Text(method->summary);
    m["help"] = Text(method->help);
    m["trap"] = method->trap();
    m["has_result"] = method->result != ResultKind::kNone;
    methods.append(m);
  }
  return methods;
}

py::object Finish(const Outcome<WorksheetValue>& outcome) {
  if (!outcome.ok()) RaiseLorvaneError(static_cast<int>(outcome.failure().code), outcome.failure().description);
  return FromValue(*outcome);
}

clsLorvane& CallingThreadInstance() {
  auto instance = ThreadInstance();
  if (!instance.ok()) RaiseLorvaneError(static_cast<int>(instance.failure().code), instance.failure().description);
  return **instance;
}

// The call on the calling thread's instance, the GIL released while the component works.
Outcome<WorksheetValue> CallWithoutGil(const MethodSpec& method, std::vector<WorksheetValue>& args) {
  clsLorvane& lorvane = CallingThreadInstance();
  py::gil_scoped_release release;
  return CallFunction(lorvane, method, args);
}

// Worksheet-style arguments (a list parameter's elements given one by one, keywords by
// parameter name) as one argument per parameter.
std::vector<WorksheetValue> WorksheetArguments(const MethodSpec& method, py::tuple args, py::dict kwargs) {
  // The common call, positional arguments only and no list parameter: argument i is
  // parameter i, when the required ones are all given.
  const std::size_t count = method.params.size();
  if (kwargs.empty() && args.size() <= count) {
    bool plain = true;
    for (std::size_t p = 0; p < count && plain; ++p)
      plain = !method.params[p].is_list() && (p < args.size() || method.params[p].optional);
    if (plain) {
      std::vector<WorksheetValue> call_args;
      call_args.reserve(count);
      for (py::handle arg : args) call_args.push_back(ToValue(arg));
      return call_args;  // CallFunction pads it with Missing
    }
  }
  std::vector<WorksheetValue> written;
  std::vector<std::string> keywords;
  written.reserve(args.size() + kwargs.size());
  for (py::handle arg : args) written.push_back(ToValue(arg));
  for (auto [key, value] : kwargs) {
    keywords.push_back(key.cast<std::string>());
    written.push_back(ToValue(value));
  }
  auto planned = PlanArguments(method, args.size(), keywords);
  if (auto* message = std::get_if<std::string>(&planned)) throw py::type_error(*message);
  std::vector<WorksheetValue> call_args;
  ArrangeArguments(std::get<ArgumentPlan>(planned), [&](std::size_t i) { return std::move(written[i]); }, call_args);
  return call_args;
}

// `lorvane call`'s arguments: one value per parameter in slot order, the rest Missing.
std::vector<WorksheetValue> CallArguments(const MethodSpec& method, py::tuple args) {
  if (auto too_many = TooManyArguments(method, args.size())) throw py::type_error(*too_many);
  std::vector<WorksheetValue> values;
  for (py::handle arg : args) values.push_back(ToValue(arg));
  return values;
}

const MethodSpec& MethodNamed(const std::string& name) {
  const MethodSpec* method = FindMethod(name);
  if (method == nullptr) throw py::value_error("unknown function \"" + name + "\" (lorvane.functions() lists them)");
  return *method;
}

py::tuple CallAnswer(std::vector<WorksheetValue>& args, const Outcome<WorksheetValue>& outcome) {
  py::object result = Finish(outcome);
  py::list after;
  for (const WorksheetValue& arg : args) after.append(FromValue(arg));
  return py::make_tuple(result, after);
}

// An instance of its own (its own best common text), one call at a time.
class Component {
 public:
  Component() {
    auto created = CreateInstance();
    if (!created.ok()) RaiseLorvaneError(static_cast<int>(created.failure().code), created.failure().description);
    lorvane_ = std::move(*created);
  }

  py::object Invoke(int slot, py::tuple args, py::dict kwargs) {
    const MethodSpec& method = MethodOfSlot(slot);
    std::vector<WorksheetValue> call_args = WorksheetArguments(method, args, kwargs);
    return Finish(Locked(method, call_args));
  }

  py::tuple Call(const std::string& name, py::tuple args) {
    const MethodSpec& method = MethodNamed(name);
    std::vector<WorksheetValue> values = CallArguments(method, args);
    Outcome<WorksheetValue> outcome = Locked(method, values);
    return CallAnswer(values, outcome);
  }

 private:
  Outcome<WorksheetValue> Locked(const MethodSpec& method, std::vector<WorksheetValue>& args) {
    py::gil_scoped_release release;  // before the lock: a thread holding it may wait for the GIL
    std::lock_guard lock(mutex_);
    return CallFunction(*lorvane_, method, args);
  }

  std::unique_ptr<clsLorvane> lorvane_;
  std::mutex mutex_;
};

}  // namespace

}  // namespace lorvane::python

using namespace lorvane;
using namespace lorvane::python;

PYBIND11_MODULE(_core, module) {
  module.doc() = "The lorvane component: the worksheet functions' C++ core.";

  module.def("register_types",
             [](py::object array, py::object range, py::object error, py::object missing, py::object lorvane_error,
                py::object formula_error, py::object numpy_generic, py::object numpy_ndarray, py::object pandas_na,
                py::object pandas_nat) {
               Types() = PackageTypes{array, range, error, missing, lorvane_error, formula_error,
                                      numpy_generic, numpy_ndarray, pandas_na, pandas_nat};
             });
  module.def("methods", &Methods, "Every method of the table, in slot order.");

  module.def(
      "invoke",
      [](int slot, py::tuple args, py::dict kwargs) {
        const MethodSpec& method = MethodOfSlot(slot);
        std::vector<WorksheetValue> call_args = WorksheetArguments(method, args, kwargs);
        return Finish(CallWithoutGil(method, call_args));
      },
      "Calls a method by slot with worksheet-style arguments, on the calling thread's instance.");

  module.def(
      "call",
      [](const std::string& name, py::tuple args) {
        const MethodSpec& method = MethodNamed(name);
        std::vector<WorksheetValue> values = CallArguments(method, args);
        Outcome<WorksheetValue> outcome = CallWithoutGil(method, values);
        return CallAnswer(values, outcome);
      },
      "Calls a method by name with one value per parameter: (result, arguments after the call).");

  module.def(
      "map",
      [](int slot, py::tuple args, py::dict kwargs, unsigned jobs) { return MapMethod(MethodOfSlot(slot), args, kwargs, jobs); },
      "Calls a method on every row of its column arguments.");

  module.def(
      "cell_text",
      [](py::handle value) { return StrOf(Utf8ToUtf16(CellText(ToValue(value)))); },
      "The value as the command line writes it into one cell.");

  py::class_<Component>(module, "Component")
      .def(py::init<>())
      .def("invoke", &Component::Invoke)
      .def("call", &Component::Call);

  py::class_<Matrix>(module, "Matrix", "A two-dimensional Array: a read-only sequence of rows.")
      .def(py::init(&Matrix::FromRows), py::arg("rows"), py::arg("base") = py::make_tuple(1, 1))
      .def("__len__", &Matrix::rows)
      .def("__getitem__", &Matrix::GetItem)
      .def_property_readonly("base", &Matrix::Base)
      .def_property_readonly("shape", [](const Matrix& m) { return py::make_tuple(m.rows(), m.columns()); })
      .def("tolist", &Matrix::ToList)
      .def("__eq__", &Matrix::Equals)
      .def("__repr__", &Matrix::Repr)
      .def(py::pickle([](const Matrix& m) { return m.State(); }, [](py::tuple state) { return Matrix::FromState(state); }))
      .attr("__hash__") = py::none();

  py::class_<JoinIndex>(module, "JoinIndex", "The right frame of a fuzzy join, its keys indexed.")
      .def(py::init<py::handle, py::list>(), py::arg("keys"), py::arg("blocks"))
      .def("find", &JoinIndex::Find, py::arg("keys"), py::arg("blocks"), py::arg("top"), py::arg("min_score"),
           py::arg("inner"), py::arg("jobs"));

  py::class_<FormulaTable>(module, "FormulaTable")
      .def(py::init<std::vector<std::string>, const std::vector<std::string>&, const std::vector<std::string>&>())
      .def_property_readonly("referenced_columns", &FormulaTable::referenced_columns)
      .def("evaluate", &FormulaTable::Evaluate);
}
