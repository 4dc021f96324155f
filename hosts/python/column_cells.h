// A column of Python values as the component reads it, for the calls over whole columns
// (.map, apply, match).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "component/values/worksheet_value.h"
#include "python_values.h"

namespace lorvane::python {

namespace py = pybind11;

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
    objects_ = OwnItems(column);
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
  // The same into `target`: a text read straight into the storage that `target` already
  // has, so that a worker's arguments, reused from row to row, need no allocation or
  // second copy for it.
  void Put(std::size_t row, WorksheetValue& target) {
    if (objects_ && texts_[row] != nullptr) {
      ReadUnits(texts_[row], target.TextToRefill());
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

}  // namespace lorvane::python
