/*
 * Turns Python objects into worksheet values and back. On the way in, ToValue, ColumnElement and
 * FrameCell lead to Convert, a chain of type tests that calls itself through the list and block
 * helpers for nested items; the first test that fits decides the kind, so the order matters. On
 * the way out, FromValue builds scalars, lists, package objects or a Matrix, which converts its
 * cells when they are read. Both ways use the classes held behind Types(), which have to be filled
 * in before the first conversion.
 */
#include "python_values.h"

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "hosting/cell_kind.h"

namespace lorvane::python {

namespace {

// Lists inside lists are read by recursion; a list that holds itself would never end.
constexpr int kMaxNesting = 64;

// A type held as None matches nothing, so the numpy tests are simply false without numpy's
// classes. The check can run Python code, whose exception is passed on.
bool IsInstance(py::handle object, const py::object& type) {
  if (type.is_none()) return false;
  const int is = PyObject_IsInstance(object.ptr(), type.ptr());
  if (is < 0) throw py::error_already_set();
  return is == 1;
}

// Read as 64 bits first, so that 2147483648 is refused here; narrowed straight away it would
// become -2147483648.
int32_t LowerBound(py::handle base) {
  const long long bound = base.cast<long long>();
  // The upper bound of the largest array must stay countable.
  if (bound < std::numeric_limits<int32_t>::min() || bound > std::numeric_limits<int32_t>::max())
    throw py::value_error("an array's lower bound must be a 32-bit whole number");
  return static_cast<int32_t>(bound);
}

bool IsPlainSequence(py::handle object) { return PyList_Check(object.ptr()) || PyTuple_Check(object.ptr()); }

WorksheetValue Convert(py::handle object, int depth);

std::vector<WorksheetValue> Elements(py::handle sequence, int depth) {
  const py::tuple items = OwnItems(sequence);
  std::vector<WorksheetValue> elements;
  elements.reserve(items.size());
  for (py::handle item : items) elements.push_back(Convert(item, depth + 1));
  return elements;
}

// Rows of equal length, each a list or tuple: the rows' items, or none when `rows` is not
// such a block (a list of single values, of lists of other lengths, or empty).
std::optional<std::vector<py::tuple>> BlockOfRows(py::handle rows) {
  if (!IsPlainSequence(rows)) return std::nullopt;
  std::vector<py::tuple> block;
  for (py::handle row : OwnItems(rows)) {
    if (!IsPlainSequence(row)) return std::nullopt;
    // Holding the items as tuples fixes the shape: converting a cell later can run Python code
    // that changes the original lists, and the sizes checked here still hold.
    block.push_back(OwnItems(row));
    // The first row is compared with itself, so only its emptiness counts. For [[1, 2], [3]] the
    // second row has 1 item against 2, and the whole is no block.
    if (block.back().empty() || block.back().size() != block.front().size()) return std::nullopt;
  }
  // An empty outer list gets here without a row; refusing it lets callers use block->front()
  // unchecked.
  if (block.empty()) return std::nullopt;
  return block;
}

// The cells of a block in row-major order.
std::vector<WorksheetValue> BlockElements(const std::vector<py::tuple>& block, int depth) {
  std::vector<WorksheetValue> elements;
  elements.reserve(block.size() * block.front().size());
  for (const py::tuple& row : block)
    for (py::handle item : row) elements.push_back(Convert(item, depth + 1));
  return elements;
}

// [[1, 2], [3, 4]] becomes one 2 by 2 Array, while [[1, 2], [3]] becomes a one-dimensional Array
// whose two elements are Arrays. An empty list gives a one-dimensional Array without elements.
WorksheetValue ListValue(py::handle list, int depth) {
  if (const auto block = BlockOfRows(list)) {
    return WorksheetValue::Array(
        ArrayValue::TwoDimensional(block->size(), block->front().size(), BlockElements(*block, depth)));
  }
  return WorksheetValue::Array(ArrayValue::OneDimensional(Elements(list, depth)));
}

WorksheetValue RangeOf(py::handle range, int depth) {
  const auto block = BlockOfRows(py::getattr(range, "rows", py::none()));
  if (!block) throw py::value_error("a Range is rows of cells, every row a list of the same length, at least one cell");
  std::vector<WorksheetValue> cells = BlockElements(*block, depth);
  for (const WorksheetValue& cell : cells)
    if (!IsCellKind(cell)) throw py::type_error("a cell of a Range holds None, a str, a number, a bool or an Error");
  return WorksheetValue::Range(RangeValue::Make(block->size(), block->front().size(), std::move(cells)));
}

WorksheetValue Convert(py::handle object, int depth) {
  // The outermost value has depth 0 and nested items add 1, so 64 still passes and 65 throws. A
  // list that holds itself ends here.
  if (depth > kMaxNesting) throw py::value_error("arrays are nested too deep (more than 64 levels)");
  PyObject* o = object.ptr();
  const PackageTypes& types = Types();
  if (PyUnicode_Check(o)) return WorksheetValue::Text(TextOf(object));
  // Must come before the int test: Python's bool is a subclass of int, and True would turn into
  // the Number 1.
  if (PyBool_Check(o)) return WorksheetValue::Boolean(o == Py_True);
  if (PyFloat_Check(o)) return WorksheetValue::Number(PyFloat_AS_DOUBLE(o));
  if (PyLong_Check(o)) {
    const double number = PyLong_AsDouble(o);
    // -1.0 is a valid result as well as the error sign, so a pending exception has to tell them
    // apart. An int too large for a double, such as 10**400, raises OverflowError.
    if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return WorksheetValue::Number(number);
  }
  if (o == Py_None) return WorksheetValue::Empty();
  if (o == types.missing.ptr()) return WorksheetValue::Missing();
  if (IsPlainSequence(object)) return ListValue(object, depth);
  if (IsInstance(object, types.error_type)) {
    const long long code = object.attr("code").cast<long long>();
    if (code < std::numeric_limits<int32_t>::min() || code > std::numeric_limits<int32_t>::max())
      throw py::value_error("an error number must be a 32-bit whole number");
    return WorksheetValue::Error(static_cast<int32_t>(code));
  }
  // The items are converted one by one, with no look for a block: Array([[1, 2], [3, 4]]) stays
  // one-dimensional with two Arrays in it, where the plain list would be two-dimensional.
  if (IsInstance(object, types.array_type)) {
    return WorksheetValue::Array(
        ArrayValue::OneDimensional(Elements(object.attr("items"), depth), LowerBound(object.attr("base"))));
  }
  if (py::isinstance<Matrix>(object)) return WorksheetValue::Array(object.cast<const Matrix&>().array());
  if (IsInstance(object, types.range_type)) return RangeOf(object, depth);
  if (IsInstance(object, types.numpy_ndarray)) {
    const int dimensions = object.attr("ndim").cast<int>();
    if (dimensions > 2) throw py::type_error("a numpy array of more than two dimensions has no worksheet kind");
    // Tested before tolist, which turns nanosecond times into plain ints that would then pass as
    // Numbers.
    if (object.attr("dtype").attr("kind").cast<std::string>().find_first_of("mM") == 0)
      throw py::type_error("numpy dates and times have no worksheet kind (give them as str)");
    // tolist gives Python's own scalars, rows as lists: the list rules then apply.
    py::object items = object.attr("tolist")();
    if (dimensions == 0) return Convert(items, depth);
    // A 2-D array without a row or a column holds nothing: an empty Array.
    if (dimensions == 2 && !BlockOfRows(items)) return WorksheetValue::Array(ArrayValue::OneDimensional({}));
    return ListValue(items, depth);
  }
  std::string type_name = py::str(py::type::handle_of(object).attr("__name__"));
  if (IsInstance(object, types.numpy_generic)) {
    // numpy's booleans, numbers and texts as Python's own, each read by the one protocol
    // of its kind: item() is no way, as it gives a numpy scalar again for the types that
    // Python has no match for (longdouble). Its dates and times have no worksheet kind.
    const std::string kind = object.attr("dtype").attr("kind").cast<std::string>();
    // numpy.float64 is a subclass of float and was taken further up; float32, longdouble and the
    // integer types come here. Kinds not listed, complex among them, fall through to the type
    // errors below.
    if (kind == "b") {
      const int truth = PyObject_IsTrue(o);
      if (truth < 0) throw py::error_already_set();
      return WorksheetValue::Boolean(truth == 1);
    }
    if (kind == "i" || kind == "u" || kind == "f") {
      const double number = PyFloat_AsDouble(o);  // through the scalar's __float__
      if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
      return WorksheetValue::Number(number);
    }
    if (kind == "U") return WorksheetValue::Text(TextOf(py::str(object)));
  }
  if (py::hasattr(object, "index") && py::hasattr(object, "to_numpy"))
    throw py::type_error("a " + type_name + " is a column: give it to the function's .map (or wrap it in lorvane.Array)");
  throw py::type_error("lorvane takes str, float, int, bool, None, lorvane.MISSING, lorvane.Error, lists and arrays, not " +
                       type_name);
}

bool IsMissingMarker(py::handle object) {
  PyObject* o = object.ptr();
  if (o == Py_None) return true;
  if (PyFloat_Check(o)) return std::isnan(PyFloat_AS_DOUBLE(o));
  const PackageTypes& types = Types();
  // Compared by address, since `==` on pandas.NA gives NA again, which has no truth value. Only
  // pandas_na is tested for None: the two are expected to be set together.
  if (!types.pandas_na.is_none() && (o == types.pandas_na.ptr() || o == types.pandas_nat.ptr())) return true;
  if (IsInstance(object, types.numpy_generic) && py::hasattr(object, "dtype") &&
      object.attr("dtype").attr("kind").cast<std::string>() == "f")
    return std::isnan(object.cast<double>());
  return false;
}

}  // namespace

PackageTypes& Types() {
  // Kept to the end of the process: Python objects must not be released after the
  // interpreter has gone.
  static PackageTypes* types = new PackageTypes();
  return *types;
}

// Python stores a str with 1, 2 or 4 bytes for each character, and that width picks the branch.
// The argument has to be a str already: these macros read its fields without a type check.
void ReadUnits(PyObject* str, std::u16string& units) {
  const std::size_t length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(str));
  const void* data = PyUnicode_DATA(str);
  switch (PyUnicode_KIND(str)) {
    case PyUnicode_1BYTE_KIND: {
      const auto* narrow = static_cast<const Py_UCS1*>(data);
      units.resize(length);
      char16_t* const wide = units.data();
      std::size_t i = 0;
#if defined(__SSE2__)
      // Eight units at a time by interleaving with zero bytes (SSE2 is in every x86-64):
      // the compiler leaves this loop a unit at a time, which made it the largest cost of
      // reading a column of names.
      const __m128i zero = _mm_setzero_si128();
      // The bound keeps the 8-byte load inside the str. With 19 characters two rounds do 16 and
      // the loop below does the last 3.
      for (; i + 8 <= length; i += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(narrow + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + i), _mm_unpacklo_epi8(bytes, zero));
      }
#endif
      for (; i < length; ++i) wide[i] = narrow[i];
      break;
    }
    case PyUnicode_2BYTE_KIND:
      // Python keeps these as UTF-16 code units already (a lone surrogate included).
      units.assign(static_cast<const char16_t*>(data), length);
      break;
    default: {
      const auto* points = static_cast<const Py_UCS4*>(data);
      units.clear();
      units.reserve(length + 8);
      for (std::size_t i = 0; i < length; ++i) {
        const Py_UCS4 point = points[i];
        if (point < 0x10000) {
          units.push_back(static_cast<char16_t>(point));
        } else {
          // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower
          // ten, 0x200, give 0xDE00.
          units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
          units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
      }
    }
  }
}

std::u16string TextOf(py::handle str) {
  std::u16string text;
  ReadUnits(str.ptr(), text);
  return text;
}

// Works in two passes: the first finds the largest unit and counts the pairs, which fix width and
// length, and the second fills the new str.
py::str StrOf(std::u16string_view text) {
  // Python's str keeps its characters in the narrowest of three widths that holds the
  // largest one, and compares the width first: the width must be exact. A high surrogate
  // followed by a low one is one character above U+FFFF; any other surrogate stays a
  // character of its own, as Python allows.
  char16_t largest = 0;
  std::size_t pairs = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t unit = text[i];
    if (unit > largest) largest = unit;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      ++pairs;
      ++i;
    }
  }
  PyObject* str = nullptr;
  if (pairs == 0) {
    str = PyUnicode_New(static_cast<Py_ssize_t>(n), largest);
    if (str == nullptr) throw py::error_already_set();
    // PyUnicode_New chose one byte for a largest character up to 0xFF and two bytes above, so this
    // test has to split at the same place.
    if (largest < 0x100) {
      Py_UCS1* out = PyUnicode_1BYTE_DATA(str);
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<Py_UCS1>(text[i]);
    } else {
      std::memcpy(PyUnicode_2BYTE_DATA(str), text.data(), n * sizeof(char16_t));
    }
  } else {
    // A pair shrinks to one character: 3 units with 1 pair make 2. A largest character of 0x10FFFF
    // asks for the four-byte width, which a pair needs.
    str = PyUnicode_New(static_cast<Py_ssize_t>(n - pairs), 0x10FFFF);
    if (str == nullptr) throw py::error_already_set();
    Py_UCS4* out = PyUnicode_4BYTE_DATA(str);
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t unit = text[i];
      // Has to be the same test as in the first pass, or the characters written would not match
      // the length allocated. 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        *out++ = 0x10000 + ((static_cast<Py_UCS4>(unit) - 0xD800) << 10) + (static_cast<Py_UCS4>(text[i + 1]) - 0xDC00);
        ++i;
      } else {
        *out++ = unit;
      }
    }
  }
  return py::reinterpret_steal<py::str>(str);
}

std::string KeywordName(py::handle key) {
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_Check(key.ptr()) ? PyUnicode_AsUTF8AndSize(key.ptr(), &size) : nullptr;
  if (utf8 == nullptr) {
    // A failed encoding left an exception set, which has to go before more Python code runs.
    PyErr_Clear();
    return py::str(key).attr("encode")("utf-8", "backslashreplace").cast<std::string>();
  }
  return std::string(utf8, static_cast<std::size_t>(size));
}

// A plain tuple cannot change, so it is shared with one more reference; a list is copied, and a
// subclass of tuple is sliced. The last branch takes the object for a tuple unchecked, so callers
// must pass a list or tuple.
py::tuple OwnItems(py::handle sequence) {
  PyObject* o = sequence.ptr();
  PyObject* items = PyTuple_CheckExact(o) ? (Py_INCREF(o), o)
                    : PyList_Check(o)     ? PyList_AsTuple(o)
                                          : PyTuple_GetSlice(o, 0, PyTuple_GET_SIZE(o));
  if (items == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::tuple>(items);
}

WorksheetValue ToValue(py::handle object) { return Convert(object, 0); }

WorksheetValue ColumnElement(py::handle object) {
  if (PyUnicode_Check(object.ptr())) return WorksheetValue::Text(TextOf(object));  // the common case first
  // Missing values are tested before Convert, which would make NaN a Number and refuse pandas.NA.
  if (IsMissingMarker(object)) return WorksheetValue::Empty();
  return Convert(object, 0);
}

WorksheetValue FrameCell(py::handle object) {
  WorksheetValue cell = ColumnElement(object);
  if (!IsCellKind(cell)) {
    std::string type_name = py::str(py::type::handle_of(object).attr("__name__"));
    throw py::type_error("a " + type_name +
                         ", which no cell holds (a cell is None, a str, a number, a bool or a lorvane.Error)");
  }
  return cell;
}

py::object FromValue(const WorksheetValue& value) {
  switch (value.kind()) {
    case ValueKind::kEmpty: return py::none();
    case ValueKind::kMissing: return Types().missing;
    case ValueKind::kText: return StrOf(value.text());
    case ValueKind::kNumber:
      if (value.number_type() != NumberType::kDouble) return py::int_(static_cast<long long>(value.number()));
      return py::float_(value.number());
    case ValueKind::kBoolean: return py::bool_(value.boolean());
    case ValueKind::kError: return Types().error_type(value.error_number());
    case ValueKind::kRange: {
      const RangeValue& range = value.range();
      py::list rows;
      for (std::size_t r = 0; r < range.rows(); ++r) {
        py::list row;
        for (std::size_t c = 0; c < range.columns(); ++c) row.append(FromValue(range.cell(r, c)));
        rows.append(row);
      }
      return Types().range_type(rows);
    }
    case ValueKind::kArray: {
      const ArrayValue& array = value.array();
      if (array.dimensions() == 2) return py::cast(Matrix(value.array_ptr()));
      py::list items(array.extent(1));
      for (std::size_t i = 0; i < array.extent(1); ++i) items[i] = FromValue(array.at_offset(i, 0));
      // at_offset counts from 0 whatever the bound is. A plain list cannot carry a bound, so one
      // other than 1 needs the Array class.
      if (array.lower_bound(1) == 1) return items;
      return Types().array_type(items, array.lower_bound(1));
    }
  }
  return py::none();
}

Matrix Matrix::FromRows(py::handle rows, py::tuple base) {
  if (base.size() != 2) throw py::value_error("a Matrix's base is two lower bounds, (rows, columns)");
  const auto block = BlockOfRows(rows);
  if (!block) throw py::value_error("a Matrix is rows, every row a list of the same length, at least one element");
  return Matrix(ArrayValue::TwoDimensional(block->size(), block->front().size(), BlockElements(*block, 0),
                                           LowerBound(base[0]), LowerBound(base[1])));
}

py::tuple Matrix::Row(std::size_t row) const {
  py::tuple cells(columns());
  for (std::size_t c = 0; c < columns(); ++c) cells[c] = FromValue(array_->at_offset(row, c));
  return cells;
}

py::object Matrix::GetItem(py::object index) const {
  if (PySlice_Check(index.ptr())) {
    std::size_t start = 0, stop = 0, step = 0, length = 0;
    if (!py::reinterpret_borrow<py::slice>(index).compute(rows(), &start, &stop, &step, &length))
      throw py::error_already_set();
    py::list picked;
    // A negative step works through unsigned wrap-around: for [::-1] of 3 rows start is 2 and step
    // the largest size_t, so the sums are 2, 1 and 0.
    for (std::size_t i = 0; i < length; ++i) picked.append(Row(start + i * step));
    return picked;
  }
  long long i = index.cast<long long>();
  const long long count = static_cast<long long>(rows());
  if (i < 0) i += count;
  if (i < 0 || i >= count) throw py::index_error("Matrix row index out of range");
  return Row(static_cast<std::size_t>(i));
}

py::tuple Matrix::Base() const { return py::make_tuple(array_->lower_bound(1), array_->lower_bound(2)); }

py::list Matrix::ToList() const {
  // A list in the cross layout may stand for far more cells than memory holds (a
  // million elements are 10^12 cells): refuse at once rather than fill the memory.
  static const uint64_t most_cells =
      static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) / 16;
  // The limit is one cell for every 16 bytes of physical memory: with 16 GiB, 2^34 / 16 = 2^30
  // cells. It is worked out at the first call and kept.
  if (array_->cell_count() > most_cells) {
    PyErr_Format(PyExc_MemoryError, "a Matrix of %zu by %zu cells is too large for lists; read it row by row", rows(),
                 columns());
    throw py::error_already_set();
  }
  py::list all(rows());
  for (std::size_t r = 0; r < rows(); ++r) {
    // Rows are lists here but tuples in Row; Equals depends on it, since in Python [1, 2] and (1,
    // 2) are not equal.
    py::list row(columns());
    for (std::size_t c = 0; c < columns(); ++c) row[c] = FromValue(array_->at_offset(r, c));
    all[r] = row;
  }
  return all;
}

// Against a list only the cells count, not the base, and the whole Matrix is converted first, so
// this can raise the MemoryError of ToList.
bool Matrix::Equals(py::handle other) const {
  if (py::isinstance<Matrix>(other)) {
    const Matrix& that = other.cast<const Matrix&>();
    return *array_ == *that.array_;
  }
  if (!PyList_Check(other.ptr())) return false;
  return ToList().equal(other);
}

// The third item tells FromState what the first one holds, the elements of a cross list or whole
// rows, so the two methods have to change together.
py::tuple Matrix::State() const {
  if (array_->is_cross_list()) {
    py::list elements;
    for (const WorksheetValue& element : array_->list_elements()) elements.append(FromValue(element));
    return py::make_tuple(elements, Base(), true);
  }
  return py::make_tuple(ToList(), Base(), false);
}

Matrix Matrix::FromState(py::tuple state) {
  if (state.size() != 3) throw py::value_error("not the state of a Matrix");
  if (!state[2].cast<bool>()) return FromRows(state[0], state[1]);
  return Matrix(ArrayValue::CrossList(Elements(state[0], 0)));
}

std::string Matrix::Repr() const {
  const py::tuple base = Base();
  // Tested before ToList, so a huge Matrix is not converted just to be shown; 1000 cells are still
  // written out, 1001 are not.
  if (array_->cell_count() > 1000) {
    return "<Matrix of " + std::to_string(rows()) + " by " + std::to_string(columns()) +
           " cells, base=" + std::string(py::repr(base)) + ">";
  }
  std::string rows_text = py::repr(ToList());
  if (array_->lower_bound(1) == 1 && array_->lower_bound(2) == 1) return "Matrix(" + rows_text + ")";
  return "Matrix(" + rows_text + ", base=" + std::string(py::repr(base)) + ")";
}

void RaiseLorvaneError(int code, std::u16string_view message, py::object row) {
  // A Python exception already set (a KeyboardInterrupt that ended the rows) is the one
  // raised.
  if (PyErr_Occurred() != nullptr) throw py::error_already_set();
  py::object error = Types().lorvane_error(code, StrOf(message), row);
  PyErr_SetObject(Types().lorvane_error.ptr(), error.ptr());
  throw py::error_already_set();
}

}  // namespace lorvane::python
