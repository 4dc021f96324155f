// lorvane._core: the component for Python. The package (lorvane/__init__.py) builds a
// Python function for every method of the table from what methods() tells it, and calls
// back here with the method's slot.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "column_calls.h"
#include "component/method_table.h"
#include "component/values/utf.h"
#include "fuzzy_join.h"
#include "hosting/call.h"
#include "hosting/error_names.h"
#include "hosting/instance.h"
#include "method_call.h"
#include "python_values.h"
#include "row_formulas.h"

namespace lorvane::python {

namespace {

// Slots count from 1, so the table's size is itself a valid slot. The test for less than 1 comes
// first, which keeps a negative number from becoming a huge unsigned one in the cast.
const MethodSpec& MethodOfSlot(int slot) {
  if (slot < 1 || static_cast<std::size_t>(slot) > MethodTable().size())
    throw py::value_error("no method has slot " + std::to_string(slot));
  return MethodBySlot(slot);
}

std::string Text(std::string_view text) { return std::string(text); }

// The one value an omitted argument stands for, as Python writes it (a whole number as
// an int: return_type=1); None where no one value does.
py::object DefaultOf(const ParamSpec& param) {
  const DefaultValue& value = param.default_value;
  switch (value.kind) {
    case DefaultValue::Kind::kNone: return py::none();
    case DefaultValue::Kind::kBoolean: return py::bool_(value.number != 0);
    case DefaultValue::Kind::kText: return StrOf(value.text);
    case DefaultValue::Kind::kNumber:
      // 1.0 becomes the int 1 and 0.5 stays a float. The bound keeps the cast within the range of
      // long long and sends infinities, which equal their own rounding, to the float branch; NaN
      // fails the first comparison.
      if (std::nearbyint(value.number) == value.number && std::fabs(value.number) < 1e15)
        return py::int_(static_cast<long long>(value.number));
      return py::float_(value.number);
  }
  return py::none();
}

const char* KindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::kText: return "text";
    case ParamKind::kNumber: return "number";
    case ParamKind::kWholeNumber: return "whole number";
    case ParamKind::kBoolean: return "boolean";
    case ParamKind::kAny: return "any";
    case ParamKind::kList: return "list";
    case ParamKind::kRange: return "range";
  }
  // The switch has no default label, so a compiler can warn when a new kind is not handled; this
  // line answers for a value outside the enumerators.
  return "any";
}

py::list Methods() {
  py::list methods;
  for (const MethodSpec* method : MethodTable()) {
    py::list params;
    for (const ParamSpec& param : method->params) {
      py::dict p;
      p["name"] = Text(param.name);
      p["optional"] = param.optional;
      p["description"] = Text(param.description);
      p["default_text"] = DefaultText(param);
      p["default_words"] = Text(param.default_text);  // set where no one value says it
      // DefaultOf may answer None for want of a single default value, so the flag is reported
      // beside it.
      p["has_default"] = param.default_value.has_value();
      p["default"] = DefaultOf(param);
      p["kind"] = KindName(param.kind);
      p["is_list"] = param.is_list();
      params.append(p);
    }
    py::dict m;
    // The number that invoke and map take back; MethodOfSlot checks it again on the way in.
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
  // Relies on RaiseLorvaneError not returning, since the next line reads the outcome's value. Both
  // lines make Python objects, so callers come here with the GIL held, after the scope that
  // released it has ended.
  if (!outcome.ok()) RaiseLorvaneError(static_cast<int>(outcome.failure().code), outcome.failure().description);
  return FromValue(*outcome);
}

// The reference belongs to the calling thread's own state and must not be handed to another
// thread. In the return, the first star opens the Outcome and the second follows the pointer in
// it.
clsLorvane& CallingThreadInstance() {
  auto instance = ThreadInstance();
  if (!instance.ok()) RaiseLorvaneError(static_cast<int>(instance.failure().code), instance.failure().description);
  return **instance;
}

// The call on the calling thread's instance, the GIL released while the component works.
Outcome<WorksheetValue> CallWithoutGil(const MethodSpec& method, std::vector<WorksheetValue>& args) {
  // Fetched before the GIL is released, because a failed creation raises a Python exception. No
  // lock is needed as in Component, since each thread works on its own instance.
  clsLorvane& lorvane = CallingThreadInstance();
  py::gil_scoped_release release;
  return CallFunction(lorvane, method, args);
}

// A Python call's arguments (a list parameter's elements given one by one, keywords by
// parameter name) as one argument per parameter.
std::vector<WorksheetValue> WorksheetArguments(const MethodSpec& method, py::tuple args, py::dict kwargs) {
  std::vector<std::string> keywords;
  std::vector<py::handle> keyword_values;
  for (auto [key, value] : kwargs) {
    keywords.push_back(KeywordName(key));
    // A borrowed handle: kwargs keeps the value alive until the arguments have been converted.
    keyword_values.push_back(value);
  }
  // Planning needs just the count and the names, so a call that does not fit the method raises
  // TypeError before any value is converted.
  auto planned = PlanArguments(method, args.size(), keywords);
  if (auto* message = std::get_if<std::string>(&planned)) throw py::type_error(*message);
  const std::size_t positional = args.size();
  std::vector<WorksheetValue> call_args;
  ArrangeArguments(
      std::get<ArgumentPlan>(planned),
      [&](std::size_t i, WorksheetValue& target) {
        // The plan numbers the positional arguments first and the keywords after them, in the
        // order of kwargs. With two positional arguments and one keyword, index 2 reads
        // keyword_values[0].
        target = ToValue(i < positional ? args[i] : keyword_values[i - positional]);
      },
      call_args);
  return call_args;
}

// `lorvane call`'s arguments: one value per parameter in slot order, the rest Missing.
std::vector<WorksheetValue> CallArguments(const MethodSpec& method, py::tuple args) {
  // Checked before the loop, so a call with too many values converts none of them.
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
  // First, so that a failed call raises before the arguments are turned back into Python values.
  py::object result = Finish(outcome);
  py::list after;
  for (const WorksheetValue& arg : args) after.append(FromValue(arg));
  return py::make_tuple(result, after);
}

// An instance of its own (its own best common text), one call at a time.
class Component {
 public:
  // A failed creation raises out of the constructor, so Invoke and Call can count on lorvane_
  // being set.
  Component() {
    auto created = CreateInstance();
    if (!created.ok()) RaiseLorvaneError(static_cast<int>(created.failure().code), created.failure().description);
    lorvane_ = std::move(*created);
  }

  // The arguments are converted into a local vector before the lock is taken, and the result is
  // converted after it is given up, so the mutex is held for the component's work alone.
  py::object Invoke(int slot, py::tuple args, py::dict kwargs) {
    const MethodSpec& method = MethodOfSlot(slot);
    std::vector<WorksheetValue> call_args = WorksheetArguments(method, args, kwargs);
    return Finish(Locked(method, call_args));
  }

  py::tuple Call(const std::string& name, py::tuple args) {
    const MethodSpec& method = MethodNamed(name);
    std::vector<WorksheetValue> values = CallArguments(method, args);
    // The call may change the values in place. They are local to this call, so CallAnswer can read
    // them after the mutex is unlocked without meeting another thread's changes.
    Outcome<WorksheetValue> outcome = Locked(method, values);
    return CallAnswer(values, outcome);
  }

 private:
  Outcome<WorksheetValue> Locked(const MethodSpec& method, std::vector<WorksheetValue>& args) {
    py::gil_scoped_release release;  // before the lock: a thread holding it may wait for the GIL
    // Unlocked before the GIL is taken back, as locals are destroyed in reverse order; swapping
    // the two declarations would let one thread hold the mutex while waiting for the GIL and
    // another the reverse, a deadlock.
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
               // Filled by position, and the parameters all have the same type, so a changed order
               // would still compile: this list, the lambda's parameters, the fields of
               // PackageTypes and the package's call must agree.
               Types() = PackageTypes{array, range, error, missing, lorvane_error, formula_error,
                                      numpy_generic, numpy_ndarray, pandas_na, pandas_nat};
             });
  module.def("methods", &Methods, "Every method of the table, in slot order.");
  module.def(
      "error_names",
      []() {
        py::list names;
        for (const NamedError& error : kErrorNames) names.append(py::make_tuple(error.number, Text(error.name)));
        return names;
      },
      "The host's error values: (number, name) in the order of their numbers.");

  // The method's arguments arrive packed in one tuple and one dict, so a keyword of the method can
  // never clash with a parameter of this binding.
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
        // A statement of its own, because CallAnswer reads the values that this call may have
        // changed.
        Outcome<WorksheetValue> outcome = CallWithoutGil(method, values);
        return CallAnswer(values, outcome);
      },
      "Calls a method by name with one value per parameter: (result, arguments after the call).");

  module.def(
      "map",
      [](int slot, py::tuple args, py::dict kwargs, unsigned jobs, bool array) {
        return MapMethod(MethodOfSlot(slot), args, kwargs, jobs, array);
      },
      py::arg("slot"), py::arg("args"), py::arg("kwargs"), py::arg("jobs"), py::arg("array") = false,
      "Calls a method on every row of its column arguments: a list of results, or with array=True a numpy "
      "array when they are all numbers or all booleans.");

  // CellText gives UTF-8 and StrOf takes UTF-16, hence the conversion between them.
  module.def(
      "cell_text",
      [](py::handle value) { return StrOf(Utf8ToUtf16(CellText(ToValue(value)))); },
      "The value as the command line writes it into one cell.");

  // Unlike the module-level functions, which use the calling thread's instance, each object keeps
  // one instance for whichever threads call it, and its calls take turns.
  py::class_<Component>(module, "Component")
      .def(py::init<>())
      .def("invoke", &Component::Invoke)
      .def("call", &Component::Call);

  // Equality is the class's own, so the hash is set to None: hashing by identity would let two
  // equal matrices count as different keys of a dict. That assignment must end the chain, since
  // attr no longer gives the class back. The base defaults to 1 for both dimensions.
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

  // Built once and searched as often as wanted: find is const and leaves the index as it was.
  py::class_<JoinIndex>(module, "JoinIndex", "The right frame of a fuzzy join, its keys indexed.")
      .def(py::init<py::handle, py::list>(), py::arg("keys"), py::arg("blocks"))
      .def("find", &JoinIndex::Find, py::arg("keys"), py::arg("blocks"), py::arg("top"), py::arg("min_score"),
           py::arg("inner"), py::arg("jobs"));
  module.def("join_output_names", &JoinOutputNames, py::arg("left_names"), py::arg("with_rank"),
             py::arg("shown_names"), "The names of a join's columns after the left frame's own.");

  // A caller reads referenced_columns first, passes evaluate those columns in that order, and uses
  // result_columns to put each formula's list in its place. No argument names are declared, so
  // evaluate takes its arguments by position.
  py::class_<FormulaTable>(module, "FormulaTable")
      .def(py::init<std::vector<std::string>, const std::vector<std::string>&, const std::vector<std::string>&>())
      .def_property_readonly("referenced_columns", &FormulaTable::referenced_columns)
      .def_property_readonly("result_columns", &FormulaTable::result_columns)
      .def("evaluate", &FormulaTable::Evaluate);
}
