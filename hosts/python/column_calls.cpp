#include "column_calls.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <limits>
#include <mutex>

#include "component/utf.h"
#include "formula_parser.h"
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

// The values of a column, each read by `element`; a failing one names its row.
template <class Element>
std::vector<WorksheetValue> ReadColumn(py::handle column, Element element, const std::string& what) {
  std::vector<WorksheetValue> values;
  if (!PyList_Check(column.ptr()) && !PyTuple_Check(column.ptr())) {
    // A numpy array: floats straight from its memory (NaN, pandas' missing number, is
    // Empty); any other kind through Python's own values.
    py::object dtype = column.attr("dtype");
    if (column.attr("ndim").cast<int>() == 1 && dtype.attr("kind").cast<std::string>() == "f") {
      auto numbers = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(column);
      values.reserve(static_cast<std::size_t>(numbers.size()));
      const double* data = numbers.data();
      for (py::ssize_t i = 0; i < numbers.size(); ++i)
        values.push_back(std::isnan(data[i]) ? WorksheetValue() : WorksheetValue::Number(data[i]));
      return values;
    }
    return ReadColumn(column.attr("tolist")(), element, what);
  }
  py::sequence items = py::reinterpret_borrow<py::sequence>(column);
  const std::size_t count = items.size();
  values.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    try {
      values.push_back(element(items[i]));
    } catch (py::builtin_exception& e) {
      throw py::type_error(what + ", row " + std::to_string(i) + ": " + e.what());
    }
  }
  return values;
}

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
    list[i] = FromValue(results[i]);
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
  std::vector<std::vector<WorksheetValue>> columns;
  std::vector<WorksheetValue> same_for_all(written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    const std::string what = name + ".map, argument " +
                             (i < args.size() ? std::to_string(i + 1) : "'" + keywords[i - args.size()] + "'");
    if (!IsColumn(written[i])) {
      same_for_all[i] = ToValue(written[i]);
      continue;
    }
    column_of[i] = static_cast<int>(columns.size());
    columns.push_back(ReadColumn(written[i], ColumnElement, what));
    const std::size_t length = columns.back().size();
    if (rows != kNoRow && length != rows)
      throw py::value_error(what + " is a column of " + std::to_string(length) + " rows, another of " + std::to_string(rows));
    rows = length;
  }
  if (rows == kNoRow)
    throw py::type_error(name + ".map needs a column: a list, tuple, numpy array or pandas Series");

  std::vector<WorksheetValue> results(rows);
  FirstFailure first_failure;
  RowWork work = [&](clsLorvane& lorvane, std::size_t begin, std::size_t end) {
    std::vector<WorksheetValue> call_args;
    for (std::size_t row = begin; row < end; ++row) {
      Outcome<WorksheetValue> outcome = MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
      try {
        ArrangeArguments(plan,
                         [&](std::size_t source) {
                           return column_of[source] >= 0 ? std::move(columns[column_of[source]][row]) : same_for_all[source];
                         },
                         call_args);
        outcome = CallMethod(lorvane, method, call_args);
      } catch (const std::bad_alloc&) {
      }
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
  cli::ColumnNames columns{column_names.size(), column_names};
  auto read = RowFormulas::Read(formulas, columns);
  if (auto* problem = std::get_if<FormulaProblem>(&read)) {
    const std::size_t f = problem->formula;
    const std::string message = names_[f] + ": " + problem->message + " (at character " +
                                std::to_string(problem->position + 1) + ")\n" + cli::PointAt(formulas[f], problem->position);
    py::object error = Types().formula_error(message, names_[f], texts[f], problem->position);
    PyErr_SetObject(Types().formula_error.ptr(), error.ptr());
    throw py::error_already_set();
  }
  formulas_ = std::make_unique<RowFormulas>(std::move(std::get<RowFormulas>(read)));
}

py::list FormulaTable::Evaluate(py::list columns, std::size_t rows, unsigned jobs) const {
  const std::vector<std::size_t>& referenced = formulas_->referenced_columns();
  if (columns.size() != referenced.size()) throw py::value_error("one column is needed for each referenced column");
  // Row-major: the cells of one row side by side, as a row's evaluation reads them.
  std::vector<WorksheetValue> cells(rows * referenced.size());
  for (std::size_t c = 0; c < referenced.size(); ++c) {
    std::vector<WorksheetValue> column =
        ReadColumn(columns[c], FrameCell, "column '" + column_names_[referenced[c]] + "'");
    if (column.size() != rows) throw py::value_error("a column is not as long as the table");
    for (std::size_t r = 0; r < rows; ++r) cells[r * referenced.size() + c] = std::move(column[r]);
  }

  const std::size_t count = formulas_->size();
  std::vector<std::vector<WorksheetValue>> results(count, std::vector<WorksheetValue>(rows));
  FirstFailure first_failure;
  RowWork work = [&](clsLorvane& lorvane, std::size_t begin, std::size_t end) {
    try {
      RowFormulas::Evaluation evaluation(*formulas_);
      for (std::size_t row = begin; row < end; ++row) {
        evaluation.StartRow(std::span<const WorksheetValue>(cells).subspan(row * referenced.size(), referenced.size()));
        for (std::size_t f = 0; f < count; ++f) {
          Outcome<WorksheetValue> outcome = evaluation.Evaluate(lorvane, f);
          if (outcome.ok()) {
            results[f][row] = std::move(*outcome);
          } else {
            first_failure.Note(row, f, outcome.failure());
          }
        }
      }
    } catch (const std::bad_alloc&) {
      first_failure.Note(begin, 0, MakeFailure(FailureCode::kOutOfMemory, u"Out of memory"));
    }
  };
  Outcome<bool> ran = true;
  {
    py::gil_scoped_release release;
    ran = RunOnRows(jobs, rows, work);
  }
  cells.clear();
  cells.shrink_to_fit();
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
