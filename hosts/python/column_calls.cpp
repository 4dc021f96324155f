#include "column_calls.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

#include "column_cells.h"
#include "component/values/utf.h"
#include "hosting/call.h"
#include "hosting/varying_column_call.h"
#include "hosting/varying_place.h"
#include "hosting/column_references.h"
#include "hosting/first_failure.h"
#include "python_values.h"
#include "worker_pool.h"

namespace lorvane::python {

namespace {

constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();

// The rows of a .map whose every call goes through the instance's kept preparations
// (which serve rows whose fixed arguments come again, as a column of a few distinct
// values beside the cell's does) before a worker judges whether they pay: when they
// served fewer than one row in kKeptPreparationMinShare, the lookups (a fingerprint of
// the fixed arguments for every row) cost more than the few preparations saved.
constexpr std::size_t kKeptPreparationTrialRows = 1024;
constexpr std::size_t kKeptPreparationMinShare = 8;

// Single calls without the instance's kept preparations while it lives, when engaged;
// the instance's own setting again after it, whatever happens in between.
class KeptPreparationsOff {
 public:
  explicit KeptPreparationsOff(clsLorvane& lorvane) : lorvane_(lorvane), was_(lorvane.uses_prepared_calls()) {}
  ~KeptPreparationsOff() { lorvane_.UsePreparedCalls(was_); }
  KeptPreparationsOff(const KeptPreparationsOff&) = delete;
  KeptPreparationsOff& operator=(const KeptPreparationsOff&) = delete;
  void Engage() { lorvane_.UsePreparedCalls(false); }

 private:
  clsLorvane& lorvane_;
  const bool was_;
};

bool IsColumn(py::handle object) {
  if (PyList_Check(object.ptr()) || PyTuple_Check(object.ptr())) return true;
  return !Types().numpy_ndarray.is_none() && py::isinstance(object, Types().numpy_ndarray) &&
         object.attr("ndim").cast<int>() >= 1;
}

// The failures of a run, each block of rows noting its own and merging them here.
class Failures {
 public:
  void Merge(const FirstFailure& block) {
    std::lock_guard lock(mutex_);
    all_.Merge(block);
  }
  const FirstFailure& all() const { return all_; }

 private:
  std::mutex mutex_;
  FirstFailure all_;
};

// The results as Python values, each as a worksheet cell shows it: a result that is a
// reference to cells (a not_found_return given as a cell) as the cells' value, one cell's
// value or a block's values as a Matrix, as the command line writes it.
py::list ResultList(std::vector<WorksheetValue>& results) {
  py::list list(results.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i].is_range()) results[i] = results[i].range().Value();
    PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(i), FromValue(results[i]).release().ptr());
    results[i] = WorksheetValue();  // the Python value holds it now
  }
  return list;
}

// The results as one numpy array when they are all of one kind that has a numpy dtype,
// the one that pandas would infer from their Python values: numbers float64 (int64 when
// every one is a whole-number result, which Python gives as int), booleans bool. No
// Python object is made per row then. None for any other results: they go as a list.
template <class Element, class Read>
py::object FilledArray(const std::vector<WorksheetValue>& results, Read read) {
  py::array_t<Element> array(static_cast<py::ssize_t>(results.size()));
  Element* out = array.mutable_data();
  for (std::size_t i = 0; i < results.size(); ++i) out[i] = read(results[i]);
  return array;
}

std::optional<py::object> ResultArray(const std::vector<WorksheetValue>& results) {
  if (results.empty()) return std::nullopt;
  bool numbers = true, whole = true, booleans = true;
  for (const WorksheetValue& value : results) {
    numbers = numbers && value.is_number();
    booleans = booleans && value.is_boolean();
    if (!numbers && !booleans) return std::nullopt;
    whole = whole && numbers && value.number_type() != NumberType::kDouble;
  }
  if (booleans) return FilledArray<bool>(results, [](const WorksheetValue& v) { return v.boolean(); });
  if (whole) {
    return FilledArray<int64_t>(results, [](const WorksheetValue& v) { return static_cast<int64_t>(v.number()); });
  }
  return FilledArray<double>(results, [](const WorksheetValue& v) { return v.number(); });
}

}  // namespace

py::object MapMethod(const MethodSpec& method, py::tuple args, py::dict kwargs, unsigned jobs, bool array) {
  std::vector<py::handle> written(args.begin(), args.end());
  std::vector<std::string> keywords;
  for (auto [key, value] : kwargs) {
    keywords.push_back(KeywordName(key));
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

  // Where no parameter gathers several values, each has one (or none), so that its place
  // as written is the parameter: the bodies that the method prepares for a column then
  // serve the rows (VaryingColumnCall), the parameters that take a column varying.
  std::vector<bool> varies(plan.parameters.size(), false);
  std::vector<int> column_of_parameter(plan.parameters.size(), -1);
  ArgumentPlan by_parameter;  // the parameters' values as they are, one each
  bool gathered = false;
  for (std::size_t p = 0; p < plan.parameters.size(); ++p) {
    const ArgumentShare& share = plan.parameters[p].share;
    gathered = gathered || plan.parameters[p].gathered;
    const bool given = share.begin != share.end;
    if (given) column_of_parameter[p] = column_of[share.begin];
    varies[p] = given && column_of[share.begin] >= 0;
    by_parameter.parameters.push_back({given ? ArgumentShare{p, p + 1} : ArgumentShare{p, p}, false});
  }
  const std::vector<std::size_t> varying_parameters =
      gathered ? std::vector<std::size_t>{} : VaryingPlaces(method, varies);
  // The fixed arguments, one per parameter; a varying parameter's value is this row's.
  std::vector<WorksheetValue> fixed_written;
  if (!varying_parameters.empty()) {
    ArrangeArguments(plan,
                     [&](std::size_t source, WorksheetValue& target) {
                       target = column_of[source] >= 0 ? WorksheetValue::Missing() : same_for_all[source];
                     },
                     fixed_written);
  }

  std::vector<WorksheetValue> results(rows);
  Failures failures;
  // Each thread's worker: its arguments kept from row to row, and the bodies for a column
  // (where the method gives them) kept for all the blocks it takes.
  RowWorkers workers = [&](clsLorvane& lorvane) {
    std::unique_ptr<VaryingColumnCall> column_call;
    if (!varying_parameters.empty())
      column_call = std::make_unique<VaryingColumnCall>(method, by_parameter, varying_parameters);
    return WorkerOf([&, &lorvane = lorvane, call_args = std::vector<WorksheetValue>(),
                     written = fixed_written, column_call = std::move(column_call), tried_rows = std::size_t{0},
                     hits_before = lorvane.prepared_calls().hits(),
                     kept_pay = true](std::size_t begin, std::size_t end) mutable {
      FirstFailure block_failures;
      const auto keep_outcome = [&](std::size_t row, Outcome<WorksheetValue> outcome) {
        if (outcome.ok()) {
          results[row] = std::move(*outcome);
        } else {
          block_failures.Add(row, 0, outcome.failure());
        }
      };
      std::size_t row = begin;
      // A column's value of `row` goes straight into the argument kept from row to row,
      // so that a text reuses its storage.
      for (; row < end && column_call && !column_call->general(); ++row) {
        for (std::size_t p : varying_parameters) columns[column_of_parameter[p]].Put(row, written[p]);
        if (std::optional<Outcome<WorksheetValue>> outcome = column_call->Call(lorvane, written)) {
          keep_outcome(row, std::move(*outcome));
        } else {
          // No body for this row's values: the general way with them (a row's value is
          // taken from its column once).
          ArrangeArguments(by_parameter, [&](std::size_t p, WorksheetValue& target) { target = written[p]; }, call_args);
          keep_outcome(row, CallFunction(lorvane, method, call_args));
        }
      }
      // Any other argument is the same for every row.
      const auto put = [&](std::size_t source, WorksheetValue& target) {
        if (column_of[source] >= 0) {
          columns[column_of[source]].Put(row, target);
        } else {
          target = same_for_all[source];
        }
      };
      // When the worker's first rows were seldom served by the kept preparations, the
      // fixed arguments seldom come again (two cells of each row vary): its later rows
      // go straight to the method, with the same results, without each paying the
      // lookup of its fixed arguments.
      KeptPreparationsOff kept_off(lorvane);
      if (!kept_pay) kept_off.Engage();
      for (; row < end; ++row) {
        if (kept_pay && tried_rows++ == kKeptPreparationTrialRows &&
            (lorvane.prepared_calls().hits() - hits_before) * kKeptPreparationMinShare < kKeptPreparationTrialRows) {
          kept_pay = false;
          kept_off.Engage();
        }
        ArrangeArguments(plan, put, call_args);
        keep_outcome(row, CallFunction(lorvane, method, call_args));
      }
      failures.Merge(block_failures);
    });
  };
  Outcome<bool> ran = true;
  {
    py::gil_scoped_release release;
    ran = RunOnRows(jobs, rows, workers);
  }
  if (!ran.ok()) RaiseLorvaneError(static_cast<int>(ran.failure().code), ran.failure().description);
  const FirstFailure& failed = failures.all();
  if (failed.any())
    RaiseLorvaneError(static_cast<int>(failed.failure.code), failed.failure.description, py::int_(failed.row));
  if (array) {
    if (std::optional<py::object> same_kind = ResultArray(results)) return std::move(*same_kind);
  }
  return ResultList(results);
}

FormulaTable::FormulaTable(std::vector<std::string> names, const std::vector<std::string>& texts,
                           const std::vector<std::string>& column_names)
    : names_(std::move(names)), column_names_(column_names) {
  std::vector<std::u16string> formulas;
  for (const std::string& text : texts) formulas.push_back(Utf8ToUtf16(text));
  const ColumnNames columns{column_names.size(), column_names};
  for (const std::string& name : names_) {
    auto place = ResultColumn(name, columns);
    if (const auto* clash = std::get_if<std::string>(&place)) throw py::value_error(*clash);
    places_.push_back(std::get<std::optional<std::size_t>>(place));
  }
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
  Failures failures;
  // Each thread's worker: one evaluation of the formulas (with what it prepares) for all
  // the blocks it takes.
  RowWorkers workers = [&](clsLorvane& lorvane) {
    return WorkerOf([&, &lorvane = lorvane, evaluation = std::make_unique<RowFormulas::Evaluation>(*formulas_)](std::size_t begin, std::size_t end) mutable {
      FirstFailure block_failures;
      for (std::size_t row = begin; row < end; ++row) {
        for (std::size_t c = 0; c < cells.size(); ++c) cells[c].Put(row, evaluation->Cell(c));
        for (std::size_t f = 0; f < count; ++f) {
          Outcome<WorksheetValue> outcome = evaluation->Evaluate(lorvane, f);
          if (outcome.ok()) {
            results[f][row] = std::move(*outcome);
          } else {
            block_failures.Add(row, f, outcome.failure());
          }
        }
      }
      failures.Merge(block_failures);
    });
  };
  Outcome<bool> ran = true;
  {
    py::gil_scoped_release release;
    ran = RunOnRows(jobs, rows, workers);
  }
  cells.clear();
  if (!ran.ok()) RaiseLorvaneError(static_cast<int>(ran.failure().code), ran.failure().description);
  const FirstFailure& failed = failures.all();
  if (failed.any()) {
    RaiseLorvaneError(static_cast<int>(failed.failure.code),
                      Utf8ToUtf16(names_[failed.formula] + ": ") + failed.failure.description, py::int_(failed.row));
  }
  py::list lists;
  for (std::vector<WorksheetValue>& formula_results : results) lists.append(ResultList(formula_results));
  return lists;
}

}  // namespace lorvane::python
