#include "column_calls.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

#include "column_cells.h"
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
  const auto keep_outcome = [&](std::size_t row, Outcome<WorksheetValue> outcome) {
    if (outcome.ok()) {
      results[row] = std::move(*outcome);
    } else {
      first_failure.Note(row, 0, outcome.failure());
    }
  };
  // Without a list parameter gathered from several arguments, each parameter has at most
  // one source, and a column's texts go straight into the arguments kept from row to row.
  const bool direct = std::none_of(plan.parameters.begin(), plan.parameters.end(),
                                   [](const ArgumentPlan::Parameter& p) { return p.gathered; });
  // With one column and every other argument the same for all rows, the body that the
  // method prepares for a column (where it has one) serves every row: its parameter.
  std::size_t varying = kNoRow;
  if (direct && columns.size() == 1 && method.prepare_column != nullptr) {
    for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
      const std::vector<std::size_t>& sources = plan.parameters[p].sources;
      if (!sources.empty() && column_of[sources[0]] >= 0) varying = p;
    }
  }
  RowWork work = [&](clsLorvane& lorvane, std::size_t begin, std::size_t end) {
    std::vector<WorksheetValue> call_args(plan.parameters.size());
    std::unique_ptr<ColumnBody> column_body;
    if (varying != kNoRow) {
      for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
        const std::vector<std::size_t>& sources = plan.parameters[p].sources;
        call_args[p] = sources.empty() || p == varying ? WorksheetValue::Missing() : same_for_all[sources[0]];
      }
      column_body = method.prepare_column(call_args, varying);
    }
    WorksheetValue cell;  // the column's value of the row, its text storage kept from row to row
    for (std::size_t row = begin; row < end; ++row) {
      if (column_body) {
        columns[0].Put(row, cell);
        keep_outcome(row, lorvane.CallColumn(method, *column_body, cell));
        continue;
      }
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
      keep_outcome(row, CallFunction(lorvane, method, call_args));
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
