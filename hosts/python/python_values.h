// Python values and worksheet values, both ways.
//
//   str            Text, code unit for code unit (a lone surrogate stays one; a character
//                  above U+FFFF is two units)
//   float, int     Number (results: int for a 16- or 32-bit whole number)
//   bool           Boolean
//   None           Empty
//   MISSING        Missing
//   Error(code)    Error
//   Array(items, base), list, tuple, 1-D numpy array     one-dimensional Array
//   Matrix(rows, base), list of equal-length lists, 2-D numpy array   two-dimensional Array
//   Range(rows)    a block of cells
//
// Results come back the same way: a one-dimensional Array counted from 1 as a list, a
// two-dimensional one as a Matrix, which keeps the component's array as it is (a list in
// the cross layout stays in the memory of its elements until rows are read).
//
// Every function here needs the GIL.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <string_view>

#include "component/values/worksheet_value.h"

namespace lorvane::python {

namespace py = pybind11;

// The package's own Python classes, handed over once when the package is imported.
struct PackageTypes {
  py::object array_type;    // lorvane.Array
  py::object range_type;    // lorvane.Range
  py::object error_type;    // lorvane.Error
  py::object missing;       // lorvane.MISSING
  py::object lorvane_error; // lorvane.LorvaneError
  py::object formula_error; // lorvane.FormulaError
  py::object numpy_generic; // numpy.generic (scalars), or None
  py::object numpy_ndarray; // numpy.ndarray, or None
  py::object pandas_na;     // pandas.NA, or None
  py::object pandas_nat;    // pandas.NaT, or None
};
PackageTypes& Types();

// Text both ways, by code units. ReadUnits puts a str's units into `units`, reusing its
// storage; it only reads the str's own memory, so a thread without the GIL may call it
// for a str that another reference keeps alive.
void ReadUnits(PyObject* str, std::u16string& units);
std::u16string TextOf(py::handle str);
py::str StrOf(std::u16string_view text);

// A list's or tuple's items as a tuple of their own, read from the object's storage: no
// code of a subclass runs (its __len__ or __getitem__ may say anything), and no code that
// a conversion runs can change the items while they are read.
py::tuple OwnItems(py::handle list_or_tuple);

// A keyword argument's name in UTF-8. A name that has no UTF-8 form (a lone surrogate)
// names no parameter: it comes back with backslash escapes, as the messages then show it.
std::string KeywordName(py::handle key);

// Any argument value. Throws py::type_error for a value that has no worksheet kind.
WorksheetValue ToValue(py::handle object);
// An element of a column (.map): as ToValue, and pandas' missing values (None, NaN,
// pandas.NA, NaT) are Empty.
WorksheetValue ColumnElement(py::handle object);
// A cell of a DataFrame (apply): Empty, Text, Number, Boolean or Error, missing values
// Empty; another kind of value throws py::type_error.
WorksheetValue FrameCell(py::handle object);

py::object FromValue(const WorksheetValue& value);

// A two-dimensional Array as Python sees it: lorvane.Matrix.
class Matrix {
 public:
  explicit Matrix(std::shared_ptr<const ArrayValue> array) : array_(std::move(array)) {}
  // From rows of equal length and the two lower bounds.
  static Matrix FromRows(py::handle rows, py::tuple base);
  const std::shared_ptr<const ArrayValue>& array() const { return array_; }

  std::size_t rows() const { return array_->extent(1); }
  std::size_t columns() const { return array_->extent(2); }
  py::tuple Row(std::size_t row) const;  // 0-based
  py::object GetItem(py::object index) const;
  py::tuple Base() const;
  py::list ToList() const;
  bool Equals(py::handle other) const;
  // For pickling (Dask sends results between processes): the rows and the base, or for
  // a list in the cross layout only its elements, so that it stays as small there.
  py::tuple State() const;
  static Matrix FromState(py::tuple state);
  std::string Repr() const;

 private:
  std::shared_ptr<const ArrayValue> array_;
};

// Raises lorvane.LorvaneError(code, message[, row]) as a Python exception.
[[noreturn]] void RaiseLorvaneError(int code, std::u16string_view message, py::object row = py::none());

}  // namespace lorvane::python
