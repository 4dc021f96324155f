// Whole columns through the component: a method on every row (the functions' .map), and
// formulas on every row of a table (apply). The values are read under the GIL, the rows
// computed without it on the worker threads, and the results turned into Python values
// once every row is done.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "component/method_table.h"
#include "row_formulas.h"

namespace lorvane::python {

namespace py = pybind11;

// `method` on every row: `args` and `kwargs` as a worksheet-style call takes them, a
// list, tuple or numpy array being a column (all of one length) and any other value the
// same for every row. Gives the list of results, or with `array` (the results become a
// pandas Series) a numpy array when they are all numbers or all booleans; a call that
// ends with a failure status raises LorvaneError naming its row.
py::object MapMethod(const MethodSpec& method, py::tuple args, py::dict kwargs, unsigned jobs, bool array);

// Formulas read for a table's columns, evaluated on its rows.
class FormulaTable {
 public:
  // Raises FormulaError for a formula that cannot be read or names no column.
  FormulaTable(std::vector<std::string> names, const std::vector<std::string>& texts,
               const std::vector<std::string>& column_names);
  std::vector<std::size_t> referenced_columns() const { return formulas_->referenced_columns(); }
  // By formula: the table's column whose place its result takes (the one of its name),
  // or None for a new column. Two columns of a result's name raise ValueError at once.
  py::list result_columns() const {
    py::list places;
    for (const auto& place : places_) places.append(place ? py::cast(*place) : py::none());
    return places;
  }
  // `columns` holds one column per referenced column, in that order, each `rows` long.
  // Gives one list of results per formula.
  py::list Evaluate(py::list columns, std::size_t rows, unsigned jobs) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::string> column_names_;
  std::unique_ptr<RowFormulas> formulas_;
  std::vector<std::optional<std::size_t>> places_;
};

}  // namespace lorvane::python
