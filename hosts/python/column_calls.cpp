#include "column_calls.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "component/values/utf.h"
#include "method_call.h"
#include "python_values.h"
#include "worker_pool.h"

namespace lorvane::python {

namespace {

constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();

bool IsColumn(py::handle object) {
  if (PyList_Check(object.ptr()) || PyTuple_Check(object.ptr())) return true;
  return !Types().numpy_ndarray.is_none() && py::isinstance(object, Types().numpy_ndarray) &&
         object.attr("ndim").cast<int>() >= 1;
}

// The cells of a column, read under the GIL except for its texts: those are read by the
// worker that takes the row, without the GIL, which is where most of the time of reading
// a column of texts goes otherwise. That is sound because a str never changes and the
// column's own tuple of the objects keeps every one alive until the cells are gone.
class ColumnCells {
 public:
  // Each value read by `element` (a str goes by its object); a failing one names its row.
  template <class Element>
  ColumnCells(py::handle column, Element element, const std::string& what) {
    if (!PyList_Check(column.ptr()) && !PyTuple_Check(column.ptr())) {
      // A numpy array: floats straight from its memory (NaN, pandas' missing number, is
      // Empty); any other kind through Python's own values.
      if (column.attr("ndim").cast<int>() == 1 && column.attr("dtype").attr("kind").cast<std::string>() == "f") {
        auto numbers = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(column);
        if (!numbers) throw py::error_already_set();
        // The memory may be unaligned (an array that pickling made, as Dask sends
        // partitions between processes): each number is copied out, not loaded in place.
        const auto* bytes = static_cast<const char*>(numbers.request().ptr);
        values_.reserve(static_cast<std::size_t>(numbers.size()));
        for (py::ssize_t i = 0; i < numbers.size(); ++i) {
          double number;
          std::memcpy(&number, bytes + i * static_cast<py::ssize_t>(sizeof number), sizeof number);
          values_.push_back(std::isnan(number) ? WorksheetValue() : WorksheetValue::Number(number));
        }
        return;
      }
      *this = ColumnCells(column.attr("tolist")(), element, what);
      return;
    }
    // A tuple of its own: another thread may change the list while the GIL is released.
    objects_ = py::reinterpret_steal<py::object>(PySequence_Tuple(column.ptr()));
    if (!objects_) throw py::error_already_set();
    const std::size_t count = PyTuple_GET_SIZE(objects_.ptr());
    texts_.assign(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
      PyObject* item = PyTuple_GET_ITEM(objects_.ptr(), static_cast<Py_ssize_t>(i));
      if (PyUnicode_Check(item)) {
        texts_[i] = item;
        continue;
      }
      if (values_.empty()) values_.resize(count);  // only a column with other values than texts needs them
      try {
        values_[i] = element(py::handle(item));
      } catch (py::builtin_exception& e) {
        throw py::type_error(what + ", row " + std::to_string(i) + ": " + e.what());
      }
    }
  }

  std::size_t size() const { return objects_ ? texts_.size() : values_.size(); }
  // The value of a row, which is taken once (by any thread, without the GIL).
  WorksheetValue Take(std::size_t row) {
    if (objects_ && texts_[row] != nullptr) return WorksheetValue::Text(TextOf(texts_[row]));
    return std::move(values_[row]);
  }
  // The same into `target`: a text into the storage that `target` already has, so that a
  // worker's arguments, reused from row to row, need no allocation for it.
  void Put(std::size_t row, WorksheetValue& target) {
    if (objects_ && texts_[row] != nullptr) {
      thread_local std::u16string units;
      ReadUnits(texts_[row], units);
      target.AssignText(units);
    } else {
      target = std::move(values_[row]);
    }
  }

 private:
  // A numpy array of numbers: the values. A list or tuple: by row, the str still to be
  // read or null, and the values of the other rows (none when every row is a str).
  std::vector<WorksheetValue> values_;
  std::vector<PyObject*> texts_;
  py::object objects_;  // a list's or tuple's items, holding the str objects
};

// The failure of the first row (in row order) whose call failed.
class FirstFailure {
 public:
  void Note(std::size_t row, std::size_t formula, const Failure& failure) {
    std::lock_guard lock(mutex_);
    if (row >= row_) return;
    row_ = row;
    formula_ = formula;
    failure_ = failure;
  }
  bool any() const { return row_ != kNoRow; }
  std::size_t row() const { return row_; }
  std::size_t formula() const { return formula_; }
  const Failure& failure() const { return failure_; }

 private:
  std::mutex mutex_;
  std::size_t row_ = kNoRow;
  std::size_t formula_ = 0;
  Failure failure_;
};

py::list ResultList(std::vector<WorksheetValue>& results) {
  py::list list(results.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(i), FromValue(results[i]).release().ptr());
    results[i] = WorksheetValue();  // the Python value holds it now
  }
  return list;
}

}  // namespace

py::list MapMethod(const MethodSpec& method, py::tuple args, py::dict kwargs, unsigned jobs) {
  std::vector<py::handle> written(args.begin(), args.end());
  std::vector<std::string> keywords;
  for (auto [key, value] : kwargs) {
    keywords.push_back(key.cast<std::string>());
    written.push_back(value);
  }
  auto planned = PlanArguments(method, args.size(), keywords);
  if (auto* message = std::get_if<std::string>(&planned)) throw py::type_error(*message);
  const ArgumentPlan& plan = std::get<ArgumentPlan>(planned);

  const std::string name(method.name);
  std::size_t rows = kNoRow;
  std::vector<int> column_of(written.size(), -1);
  std::vector<ColumnCells> columns;
  std::vector<WorksheetValue> same_for_all(written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    const std::string what = name + ".map, argument " +
                             (i < args.size() ? std::to_string(i + 1) : "'" + keywords[i - args.size()] + "'");
    if (!IsColumn(written[i])) {
      same_for_all[i] = ToValue(written[i]);
      continue;
    }
    column_of[i] = static_cast<int>(columns.size());
    columns.emplace_back(written[i], ColumnElement, what);
    const std::size_t length = columns.back().size();
    if (rows != kNoRow && length != rows)
      throw py::value_error(what + " is a column of " + std::to_string(length) + " rows, another of " + std::to_string(rows));
    rows = length;
  }
  if (rows == kNoRow)
    throw py::type_error(name + ".map needs a column: a list, tuple, numpy array or pandas Series");

  std::vector<WorksheetValue> results(rows);
  FirstFailure first_failure;
  // Without a list parameter gathered from several arguments, each parameter has at most
  // one source, and a column's texts go straight into the arguments kept from row to row.
  const bool direct = std::none_of(plan.parameters.begin(), plan.parameters.end(),
                                   [](const ArgumentPlan::Parameter& p) { return p.gathered; });
  RowWork work = [&](clsLorvane& lorvane, std::size_t begin, std::size_t end) {
    std::vector<WorksheetValue> call_args(plan.parameters.size());
    for (std::size_t row = begin; row < end; ++row) {
      if (direct) {
        for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
          const std::vector<std::size_t>& sources = plan.parameters[p].sources;
          if (sources.empty()) {
            call_args[p] = WorksheetValue::Missing();
          } else if (column_of[sources[0]] >= 0) {
            columns[column_of[sources[0]]].Put(row, call_args[p]);
          } else {
            call_args[p] = same_for_all[sources[0]];
          }
        }
      } else {
        ArrangeArguments(plan,
                         [&](std::size_t source) {
                           return column_of[source] >= 0 ? columns[column_of[source]].Take(row) : same_for_all[source];
                         },
                         call_args);
      }
      Outcome<WorksheetValue> outcome = CallFunction(lorvane, method, call_args);
      if (outcome.ok()) {
        results[row] = std::move(*outcome);
      } else {
        first_failure.Note(row, 0, outcome.failure());
      }
    }
  };
  Outcome<bool> ran = true;
  {
    py::gil_scoped_release release;
    ran = RunOnRows(jobs, rows, work);
  }
  if (!ran.ok()) RaiseLorvaneError(static_cast<int>(ran.failure().code), ran.failure().description);
  if (first_failure.any()) {
    RaiseLorvaneError(static_cast<int>(first_failure.failure().code), first_failure.failure().description,
                      py::int_(first_failure.row()));
  }
  return ResultList(results);
}

FormulaTable::FormulaTable(std::vector<std::string> names, const std::vector<std::string>& texts,
                           const std::vector<std::string>& column_names)
    : names_(std::move(names)), column_names_(column_names) {
  std::vector<std::u16string> formulas;
  for (const std::string& text : texts) formulas.push_back(Utf8ToUtf16(text));
  auto read = RowFormulas::Read(formulas, column_names);
  if (auto* problem = std::get_if<FormulaProblem>(&read)) {
    const std::size_t f = problem->formula;
    const std::string message = names_[f] + ": " + problem->message + " (at character " +
                                std::to_string(problem->position + 1) + ")\n" + problem->pointer;
    py::object error = Types().formula_error(message, names_[f], texts[f], problem->position);
    PyErr_SetObject(Types().formula_error.ptr(), error.ptr());
    throw py::error_already_set();
  }
  formulas_ = std::make_unique<RowFormulas>(std::move(std::get<RowFormulas>(read)));
}

py::list FormulaTable::Evaluate(py::list columns, std::size_t rows, unsigned jobs) const {
  const std::vector<std::size_t>& referenced = formulas_->referenced_columns();
  if (columns.size() != referenced.size()) throw py::value_error("one column is needed for each referenced column");
  std::vector<ColumnCells> cells;
  for (std::size_t c = 0; c < referenced.size(); ++c) {
    cells.emplace_back(columns[c], FrameCell, "column '" + column_names_[referenced[c]] + "'");
    if (cells.back().size() != rows) throw py::value_error("a column is not as long as the table");
  }

  const std::size_t count = formulas_->size();
  std::vector<std::vector<WorksheetValue>> results(count, std::vector<WorksheetValue>(rows));
  FirstFailure first_failure;
  RowWork work = [&](clsLorvane& lorvane, std::size_t begin, std::size_t end) {
    RowFormulas::Evaluation evaluation(*formulas_);
    std::vector<WorksheetValue> row_cells(cells.size());
    for (std::size_t row = begin; row < end; ++row) {
      for (std::size_t c = 0; c < cells.size(); ++c) row_cells[c] = cells[c].Take(row);
      evaluation.StartRow(row_cells);
      for (std::size_t f = 0; f < count; ++f) {
        Outcome<WorksheetValue> outcome = evaluation.Evaluate(lorvane, f);
        if (outcome.ok()) {
          results[f][row] = std::move(*outcome);
        } else {
          first_failure.Note(row, f, outcome.failure());
        }
      }
    }
  };
  Outcome<bool> ran = true;
  {
    py::gil_scoped_release release;
    ran = RunOnRows(jobs, rows, work);
  }
  cells.clear();
  if (!ran.ok()) RaiseLorvaneError(static_cast<int>(ran.failure().code), ran.failure().description);
  if (first_failure.any()) {
    const Failure& failure = first_failure.failure();
    RaiseLorvaneError(static_cast<int>(failure.code),
                      Utf8ToUtf16(names_[first_failure.formula()] + ": ") + failure.description,
                      py::int_(first_failure.row()));
  }
  py::list lists;
  for (std::vector<WorksheetValue>& formula_results : results) lists.append(ResultList(formula_results));
  return lists;
}

}  // namespace lorvane::python
