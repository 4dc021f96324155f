/*
 * Converts automation variants to worksheet values and back, and host error numbers to status
 * codes and back. Reading starts in Convert, which follows references, hands arrays to
 * FromSafeArray and the rest to Scalar, which sends objects to ReadRange. These call one another
 * for nested content, and the depth they pass along stops data that nests too far or refers to
 * itself. Writing goes through ToVariant, with ArrayToVariant for arrays, and WriteIntoVariable
 * moves the finished variant into a caller's variable. Text is copied when read; strings and
 * arrays made for writing pass to the receiver.
 */
#include "com_values.h"

#include <dispex.h>

#include <cstring>
#include <string>
#include <vector>

#include "component/values/conversions.h"
#include "hosting/result_size.h"

namespace lorvane::windows {

namespace {

// The upper half of a status code that carries a host error number in its lower 16 bits: the
// failure bit with facility 10, FACILITY_CONTROL, which ReadRange also looks for.
constexpr SCODE kHostErrorFacility = static_cast<SCODE>(0x800A0000);

Failure Mismatch(std::u16string_view what) { return TypeMismatch(std::u16string(u"Type mismatch: ") + std::u16string(what)); }

Outcome<WorksheetValue> Convert(const VARIANT& variant, int depth);
Outcome<WorksheetValue> ReadRange(IDispatch* object, int depth);

// The data of a SAFEARRAY, held for reading or writing and given back on every path.
class ArrayData {
 public:
  // Access locks the array until the destructor ends it. When access fails, data_ stays null,
  // which tells the caller through bytes() and keeps the destructor from giving back a lock that
  // was not taken.
  explicit ArrayData(SAFEARRAY* array) : array_(array) {
    if (FAILED(SafeArrayAccessData(array_, &data_))) data_ = nullptr;
  }
  ~ArrayData() {
    if (data_ != nullptr) SafeArrayUnaccessData(array_);
  }
  ArrayData(const ArrayData&) = delete;
  ArrayData& operator=(const ArrayData&) = delete;
  unsigned char* bytes() const { return static_cast<unsigned char*>(data_); }

 private:
  SAFEARRAY* array_;
  void* data_ = nullptr;
};

// The size of one element of an array of `type`, and whether such an array can be read;
// 0 for element types that hold no worksheet value (objects, records).
std::size_t ElementSize(VARTYPE type) {
  // FromSafeArray and WriteIntoVariable both rely on these sizes, so a type added here becomes
  // readable in arrays and writable through references, and needs its case in Scalar too.
  switch (type) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_DECIMAL: return sizeof(DECIMAL);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

WorksheetValue TextOf(BSTR text) {
  // A null BSTR stands for the empty string by convention. Otherwise the length comes from the
  // BSTR itself, so text with embedded null characters is kept whole.
  if (text == nullptr) return WorksheetValue::Text(std::u16string());
  return WorksheetValue::Text(std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
}

template <class T>
T Read(const void* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

// A value of `type` stored at `data` (a variant's content, an array element, or what a
// VT_BYREF variant refers to).
Outcome<WorksheetValue> Scalar(VARTYPE type, const void* data, int depth) {
  switch (type) {
    case VT_EMPTY: return WorksheetValue::Empty();
    case VT_NULL: return Mismatch(u"Null is no worksheet value");
    case VT_I1: return WorksheetValue::Number(Read<signed char>(data));
    case VT_UI1: return WorksheetValue::Number(Read<unsigned char>(data));
    case VT_I2: return WorksheetValue::Number(Read<SHORT>(data));
    case VT_UI2: return WorksheetValue::Number(Read<USHORT>(data));
    case VT_I4: case VT_INT: return WorksheetValue::Number(Read<LONG>(data));
    case VT_UI4: case VT_UINT: return WorksheetValue::Number(Read<ULONG>(data));
    // A double holds whole numbers exactly up to 2^53. Larger ones may be rounded:
    // 9007199254740993 reads as 9007199254740992.
    case VT_I8: return WorksheetValue::Number(static_cast<double>(Read<LONGLONG>(data)));
    case VT_UI8: return WorksheetValue::Number(static_cast<double>(Read<ULONGLONG>(data)));
    case VT_R4: return WorksheetValue::Number(Read<float>(data));
    case VT_R8: case VT_DATE: return WorksheetValue::Number(Read<double>(data));
    case VT_CY: {
      double number = 0;
      VarR8FromCy(Read<CY>(data), &number);
      return WorksheetValue::Number(number);
    }
    case VT_DECIMAL: {
      double number = 0;
      DECIMAL decimal = Read<DECIMAL>(data);
      if (FAILED(VarR8FromDec(&decimal, &number))) return Mismatch(u"a decimal out of range");
      return WorksheetValue::Number(number);
    }
    case VT_BOOL: return WorksheetValue::Boolean(Read<VARIANT_BOOL>(data) != VARIANT_FALSE);
    case VT_ERROR: {
      // Automation passes an omitted optional argument as DISP_E_PARAMNOTFOUND, so that code is
      // told apart before the others become Error values; 0x800A07FA, for example, gives Error
      // 2042.
      const SCODE code = Read<SCODE>(data);
      if (code == DISP_E_PARAMNOTFOUND) return WorksheetValue::Missing();
      return WorksheetValue::Error(HostErrorNumberOf(code));
    }
    case VT_BSTR: return TextOf(Read<BSTR>(data));
    // The object is read at once, one level deeper, so that a chain of objects whose Value is
    // again an object comes to an end.
    case VT_DISPATCH: return ReadRange(Read<IDispatch*>(data), depth + 1);
    case VT_VARIANT: return Convert(*static_cast<const VARIANT*>(data), depth + 1);
    case VT_UNKNOWN: return Mismatch(u"an object without automation");
    default: return Mismatch(u"a variant of type " + NumberText(type));
  }
}

Outcome<WorksheetValue> FromSafeArray(SAFEARRAY* array, VARTYPE element_type, int depth) {
  if (depth > kMaxNesting) return Mismatch(u"arrays nest too deeply");
  if (array == nullptr) return Mismatch(u"an array that holds no elements");
  const UINT dimensions = SafeArrayGetDim(array);
  if (dimensions != 1 && dimensions != 2)
    return Mismatch(u"an array of " + NumberText(dimensions) + u" dimensions (one or two are read)");
  VARTYPE stored = VT_EMPTY;
  // The type recorded in the array itself wins over the one in the variant's tag, which serves
  // only when the array reports none.
  if (SUCCEEDED(SafeArrayGetVartype(array, &stored)) && stored != VT_EMPTY) element_type = stored;
  const std::size_t size = ElementSize(element_type);
  // The elements are addressed by offset below, so the array's own element size must equal the
  // expected one, or the offsets would point into the middle of elements.
  if (size == 0 || SafeArrayGetElemsize(array) != size) return Mismatch(u"an array of elements that are no values");
  LONG lower[2] = {1, 1};
  // With one dimension the second extent stays 1, so the same loops and offsets serve both shapes.
  std::size_t extent[2] = {1, 1};
  for (UINT d = 0; d < dimensions; ++d) {
    LONG upper = 0;
    if (FAILED(SafeArrayGetLBound(array, d + 1, &lower[d])) || FAILED(SafeArrayGetUBound(array, d + 1, &upper)))
      return Mismatch(u"an array without bounds");
    // Counted in 64 bits, because the distance between two LONG bounds can exceed a LONG. Bounds 0
    // to -1 give 0, an empty array, which is accepted; 0 to -2 gives -1 and is refused.
    const int64_t count = static_cast<int64_t>(upper) - static_cast<int64_t>(lower[d]) + 1;
    if (count < 0) return Mismatch(u"an array with bounds out of order");
    extent[d] = static_cast<std::size_t>(count);
  }
  const std::size_t cells = extent[0] * extent[1];
  std::vector<WorksheetValue> elements;
  elements.reserve(cells);
  if (cells > 0) {
    ArrayData data(array);
    if (data.bytes() == nullptr) return Mismatch(u"an array whose elements cannot be read");
    // A SAFEARRAY keeps its first index fastest (column by column for two dimensions);
    // an Array is read row by row.
    for (std::size_t r = 0; r < extent[0]; ++r)
      for (std::size_t c = 0; c < extent[1]; ++c) {
        // With 2 rows and 3 columns, the element at r = 0, c = 1 is stored at 0 + 1 * 2 = 2 but
        // becomes the second one pushed.
        LV_ASSIGN(WorksheetValue element, Scalar(element_type, data.bytes() + (r + c * extent[0]) * size, depth));
        elements.push_back(std::move(element));
      }
  }
  if (dimensions == 1) return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(elements), lower[0]));
  return WorksheetValue::Array(ArrayValue::TwoDimensional(extent[0], extent[1], std::move(elements), lower[0], lower[1]));
}

Outcome<WorksheetValue> Convert(const VARIANT& variant, int depth) {
  if (depth > kMaxNesting) return Mismatch(u"references nest too deeply");
  const VARTYPE type = variant.vt;
  if (type & VT_BYREF) {
    // The pointer members of a variant overlap, so this one test also covers pparray and pvarVal
    // below.
    if (variant.byref == nullptr) return Mismatch(u"a reference to nothing");
    const VARTYPE referred = type & ~VT_BYREF;
    if (referred & VT_ARRAY) return FromSafeArray(*variant.pparray, referred & VT_TYPEMASK, depth + 1);
    if (referred == VT_VARIANT) return Convert(*variant.pvarVal, depth + 1);
    return Scalar(referred, variant.byref, depth);
  }
  if (type & VT_ARRAY) return FromSafeArray(variant.parray, type & VT_TYPEMASK, depth + 1);
  // A DECIMAL fills the whole variant, the type tag lying in its reserved first field, so it
  // starts at the variant's beginning and not where the other types keep their content.
  if (type == VT_DECIMAL) return Scalar(VT_DECIMAL, &variant.decVal, depth);
  // Scalar would take the content bytes for a complete VARIANT and read past them, so this is
  // refused here. A nested variant arrives by reference or as an array element.
  if (type == VT_VARIANT) return Mismatch(u"a variant that holds a variant by value");
  return Scalar(type, &variant.llVal, depth);
}

// One cell of a range's block: Empty, Text, Number, Boolean or Error.
Status CheckCell(const WorksheetValue& cell) {
  switch (cell.kind()) {
    case ValueKind::kEmpty: case ValueKind::kText: case ValueKind::kNumber: case ValueKind::kBoolean:
    case ValueKind::kError: return Ok();
    default: return Mismatch(u"a range cell that holds no cell value");
  }
}

// The range's value, read now through its Value property.
Outcome<WorksheetValue> ReadRange(IDispatch* object, int depth) {
  if (depth > kMaxNesting) return Mismatch(u"objects whose Value is an object, too deeply");
  if (object == nullptr) return MakeFailure(FailureCode::kTypeMismatch, u"Object variable not set");
  // Script objects (a VBScript class with a Value property) may answer names only
  // through IDispatchEx, the script engines' own interface.
  IDispatchEx* script_object = nullptr;
  // Stays null for an object without the interface. When given, it holds a reference that both
  // ways out below must release.
  object->QueryInterface(__uuidof(IDispatchEx), reinterpret_cast<void**>(&script_object));
  OLECHAR name[] = L"Value";
  LPOLESTR names[] = {name};
  DISPID value_id = 0;
  bool named = SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &value_id));
  if (!named && script_object != nullptr) {
    // GetDispID takes a BSTR, which carries its length in front of the characters, so the plain
    // array cannot be passed.
    BSTR value_name = SysAllocString(name);
    named = SUCCEEDED(script_object->GetDispID(value_name, fdexNameCaseInsensitive, &value_id));
    SysFreeString(value_name);
  }
  if (!named) {
    if (script_object != nullptr) script_object->Release();
    return MakeFailure(FailureCode::kTypeMismatch, u"Type mismatch: an object without a Value property");
  }
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  // Zeroed, so that strings which the object does not fill in are null, which SysFreeString
  // ignores.
  EXCEPINFO exception{};
  UINT argument_error = 0;
  const HRESULT read =
      script_object != nullptr
          ? script_object->InvokeEx(value_id, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, &exception, nullptr)
          : object->Invoke(value_id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, &exception,
                           &argument_error);
  if (script_object != nullptr) script_object->Release();
  if (FAILED(read)) {
    std::u16string description = u"The Value of a range could not be read";
    if (read == DISP_E_EXCEPTION && exception.bstrDescription != nullptr && SysStringLen(exception.bstrDescription) > 0)
      description += u": " + TextOf(exception.bstrDescription).text();
    SCODE code = read == DISP_E_EXCEPTION ? exception.scode : read;
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    VariantClear(&result);
    // Only a code of the control facility holds a host error number: 0x800A03EC gives 1004, which
    // becomes the failure's code. Another, such as 0x80020005, gives 0 and so is reported as a
    // type mismatch.
    const int32_t number = HRESULT_FACILITY(code) == FACILITY_CONTROL ? HRESULT_CODE(code) : 0;
    return MakeFailure(number > 0 ? static_cast<FailureCode>(number) : FailureCode::kTypeMismatch, description);
  }
  // Converted before the variant is cleared, since clearing frees the strings and arrays that are
  // being read.
  Outcome<WorksheetValue> value = Convert(result, depth + 1);
  VariantClear(&result);
  if (!value.ok()) return value;
  if (value->is_range()) return value;  // an object whose Value is a range: that range
  if (value->is_array()) {
    const ArrayValue& block = value->array();
    // A one-dimensional block counts as a single row: 3 elements make 1 row of 3 columns.
    const std::size_t rows = block.dimensions() == 2 ? block.extent(1) : 1;
    const std::size_t columns = block.dimensions() == 2 ? block.extent(2) : block.extent(1);
    if (rows == 0 || columns == 0) return Mismatch(u"a range of no cells");
    std::vector<WorksheetValue> cells;
    cells.reserve(rows * columns);
    for (std::size_t r = 0; r < rows; ++r)
      for (std::size_t c = 0; c < columns; ++c) {
        const WorksheetValue& cell = block.dimensions() == 2 ? block.at_offset(r, c) : block.at_offset(c, 0);
        LV_TRY(CheckCell(cell));
        cells.push_back(cell);
      }
    return WorksheetValue::Range(RangeValue::Make(rows, columns, std::move(cells)));
  }
  LV_TRY(CheckCell(*value));
  return WorksheetValue::Range(RangeValue::SingleCell(std::move(value).value()));
}

Outcome<BSTR> NewBstr(std::u16string_view text) {
  // The length is passed as a UINT and a BSTR counts its bytes in 32 bits. At the limit,
  // 0x7FFFFFF0 characters of two bytes make 0xFFFFFFE0 bytes, which still fits.
  if (text.size() > 0x7FFFFFF0u) return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory: the text is too long");
  BSTR made = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  if (made == nullptr) return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
  return made;
}

// Each element as a VARIANT, at its place in a SAFEARRAY of `rows` by `columns`.
Status ArrayToVariant(const ArrayValue& array, VARIANT& out, RangeObjectMaker range_object, int depth) {
  if (depth > kMaxNesting) return Mismatch(u"the result's arrays nest too deeply");
  // Nested arrays come through here as well, so each is checked before its own allocation.
  if (array.cell_count() > kMaxWrittenCells)
    return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory: the result has too many cells");
  const UINT dimensions = static_cast<UINT>(array.dimensions());
  SAFEARRAYBOUND bounds[2] = {};
  for (UINT d = 0; d < dimensions; ++d) {
    bounds[d].cElements = static_cast<ULONG>(array.extent(static_cast<int>(d) + 1));
    bounds[d].lLbound = array.lower_bound(static_cast<int>(d) + 1);
  }
  // The new elements are zeroed, which makes them VT_EMPTY, so an array given up half filled can
  // still be destroyed.
  SAFEARRAY* made = SafeArrayCreate(VT_VARIANT, dimensions, bounds);
  if (made == nullptr) return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
  const std::size_t rows = array.extent(1);
  const std::size_t columns = dimensions == 2 ? array.extent(2) : 1;
  Status filled = Ok();
  {
    // The enclosing block ends the access before SafeArrayDestroy is reached, which refuses an
    // array that is still locked.
    ArrayData data(made);
    if (data.bytes() == nullptr && rows * columns > 0) filled = MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
    auto* cells = reinterpret_cast<VARIANT*>(data.bytes());
    for (std::size_t r = 0; filled.ok() && r < rows; ++r)
      for (std::size_t c = 0; filled.ok() && c < columns; ++c) {
        const WorksheetValue& element = dimensions == 2 ? array.at_offset(r, c) : array.at_offset(r, 0);
        VARIANT& cell = cells[r + c * rows];
        if (element.is_array()) {
          // Called directly and not through ToVariant, which would start the depth again at 0 and
          // so lose the limit on nesting.
          filled = ArrayToVariant(element.array(), cell, range_object, depth + 1);
        } else {
          filled = ToVariant(element, cell, range_object);
        }
      }
  }
  if (!filled.ok()) {
    SafeArrayDestroy(made);  // frees the elements made so far
    return filled;
  }
  out.vt = VT_ARRAY | VT_VARIANT;
  out.parray = made;
  return Ok();
}

// The bytes of a value of `type` in a variant (for a typed VT_BYREF variable).
std::size_t ScalarSize(VARTYPE type) { return type == VT_VARIANT ? 0 : ElementSize(type); }

}  // namespace

Outcome<WorksheetValue> FromVariant(const VARIANT& variant) { return Convert(variant, 0); }

Status ToVariant(const WorksheetValue& value, VARIANT& out, RangeObjectMaker range_object) {
  // This marks out as empty without freeing what it held, so the caller must pass a variant that
  // owns nothing. For text and arrays the type is set only once the content exists, so a failure
  // leaves out empty.
  VariantInit(&out);
  switch (value.kind()) {
    case ValueKind::kEmpty: return Ok();
    case ValueKind::kMissing:
      out.vt = VT_ERROR;
      out.scode = DISP_E_PARAMNOTFOUND;
      return Ok();
    case ValueKind::kText: {
      LV_ASSIGN(BSTR text, NewBstr(value.text()));
      out.vt = VT_BSTR;
      out.bstrVal = text;
      return Ok();
    }
    case ValueKind::kNumber:
      // The number goes out in the width it is marked with. A double leaves the inner switch and
      // is written as VT_R8 below it.
      switch (value.number_type()) {
        case NumberType::kInt16:
          out.vt = VT_I2;
          out.iVal = static_cast<SHORT>(value.number());
          return Ok();
        case NumberType::kInt32:
          out.vt = VT_I4;
          out.lVal = static_cast<LONG>(value.number());
          return Ok();
        case NumberType::kDouble: break;
      }
      out.vt = VT_R8;
      out.dblVal = value.number();
      return Ok();
    case ValueKind::kBoolean:
      out.vt = VT_BOOL;
      out.boolVal = value.boolean() ? VARIANT_TRUE : VARIANT_FALSE;
      return Ok();
    case ValueKind::kError:
      out.vt = VT_ERROR;
      out.scode = ErrorCodeOf(value.error_number());
      return Ok();
    case ValueKind::kRange:
      if (range_object != nullptr) {
        out.vt = VT_DISPATCH;
        out.pdispVal = range_object(value);
        return Ok();
      }
      // Without a maker of range objects, the caller gets the range's value in place of an object.
      return ToVariant(value.range().Value(), out);
    case ValueKind::kArray: {
      if (auto too_large = TooLargeResult(value, "the component gives back"))
        return MakeFailure(FailureCode::kOutOfMemory, *too_large);
      return ArrayToVariant(value.array(), out, range_object, 0);
    }
  }
  return Ok();
}

// The BSTR belongs to the caller, who must free it or pass it on.
Outcome<BSTR> ToBstr(const WorksheetValue& value) {
  if (value.is_text()) return NewBstr(value.text());
  LV_ASSIGN(std::u16string text, ToText(value));
  return NewBstr(text);
}

Outcome<WorksheetValue> FromBstr(BSTR text) { return TextOf(text); }

Status WriteIntoVariable(VARIANT& place, const WorksheetValue& value) {
  VARIANT* variable = &place;
  // A variant variable referred to, perhaps through further references.
  for (int depth = 0; (variable->vt & ~VT_BYREF) == VT_VARIANT && (variable->vt & VT_BYREF); ++depth) {
    if (depth > kMaxNesting || variable->pvarVal == nullptr) return Mismatch(u"a reference to nothing");
    variable = variable->pvarVal;
  }
  VARIANT made;
  // Made in full before the variable is touched, so a value that cannot be converted leaves the
  // old content in place.
  LV_TRY(ToVariant(value, made));
  if (!(variable->vt & VT_BYREF)) {
    // Frees what the variable held, which the plain assignment below would lose. The content of
    // made then belongs to the variable and must not be cleared here.
    VariantClear(variable);
    *variable = made;  // the variable owns the new content
    return Ok();
  }
  // A typed variable: the value converted to its type, or the variable kept as it was.
  const VARTYPE type = variable->vt & ~VT_BYREF;
  const std::size_t size = ScalarSize(type);
  // A reference to a typed array or to an object is left unchanged, and this counts as success;
  // only made has to be freed.
  if ((type & VT_ARRAY) || size == 0 || variable->byref == nullptr) {
    VariantClear(&made);
    return Ok();
  }
  VARIANT converted;
  VariantInit(&converted);
  // The conversion goes into a separate variant, so the variable is still untouched if it fails:
  // the text abc for a VT_I4 variable leaves the old number there.
  const HRESULT changed = VariantChangeType(&converted, &made, 0, type);
  VariantClear(&made);
  if (FAILED(changed)) return Ok();
  if (type == VT_BSTR) {
    // The old string is freed only now that its replacement exists.
    SysFreeString(*variable->pbstrVal);
    *variable->pbstrVal = converted.bstrVal;  // ownership passes to the variable
  } else if (type == VT_DECIMAL) {
    *variable->pdecVal = converted.decVal;
  } else {
    // Copies only the type's own bytes, such as 2 for VT_I2, since the variable has no room for
    // more. These types own no memory, so converted needs no clearing.
    std::memcpy(variable->byref, &converted.llVal, size);
  }
  return Ok();
}

SCODE ErrorCodeOf(int32_t host_error_number) {
  // Error number 2042, or 0x7FA, becomes 0x800A07FA. A number beyond 16 bits would spill into the
  // facility, so it goes out unchanged as a complete code.
  if (host_error_number >= 0 && host_error_number <= 0xFFFF) return kHostErrorFacility | host_error_number;
  return static_cast<SCODE>(host_error_number);
}

int32_t HostErrorNumberOf(SCODE code) {
  // Undoes ErrorCodeOf: 0x800A07FA gives 2042 again, while a code with another upper half keeps
  // all its bits. The comparison is unsigned because failure codes are negative as an SCODE.
  if ((static_cast<uint32_t>(code) & 0xFFFF0000u) == static_cast<uint32_t>(kHostErrorFacility))
    return static_cast<int32_t>(static_cast<uint32_t>(code) & 0xFFFFu);
  return static_cast<int32_t>(code);
}

HRESULT FailureStatus(const Failure& failure) {
  const auto number = static_cast<uint32_t>(failure.code);
  // Only 1 to 0xFFFF go into the lower half of the code: 13, for example, becomes 0x800A000D. The
  // rest are reported as a general failure.
  if (number == 0 || number > 0xFFFF) return E_FAIL;
  return static_cast<HRESULT>(static_cast<uint32_t>(kHostErrorFacility) | number);
}

}  // namespace lorvane::windows
