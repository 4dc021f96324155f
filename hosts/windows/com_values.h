// Worksheet values in and out of automation variants, at the component's boundary.
//
// In (FromVariant):
//   VT_EMPTY                         Empty
//   VT_ERROR DISP_E_PARAMNOTFOUND    Missing (an omitted optional argument)
//   VT_ERROR other codes             Error: 0x800A07DF is the host's 2015 (#VALUE!);
//                                    a code outside that facility is kept whole
//   VT_BSTR                          Text, unit for unit (lone surrogates kept; a null
//                                    BSTR is the empty text)
//   VT_R8, VT_R4, the integer types, VT_CY, VT_DECIMAL, VT_DATE   Number
//   VT_BOOL                          Boolean
//   VT_DISPATCH                      a Range: the object's Value property, read at once;
//                                    one cell gives that cell, several a 2-D block
//   VT_ARRAY | any of the above      Array of one or two dimensions with its own bounds;
//                                    elements of a VARIANT array may be arrays themselves
//   VT_BYREF | any of the above      the value referred to (nested references are
//                                    followed a few levels deep)
// Anything else (VT_NULL, VT_UNKNOWN, records, arrays of three dimensions or of objects,
// nesting deeper than kMaxNesting) fails with a type mismatch: the call then ends with
// a failure status before the function runs.
//
// Out (ToVariant): Empty VT_EMPTY; Missing VT_ERROR DISP_E_PARAMNOTFOUND; Text VT_BSTR;
// Number VT_R8, or VT_I2 / VT_I4 where the function gives a whole number of that size;
// Boolean VT_BOOL (VARIANT_TRUE is -1); Error VT_ERROR; Array a SAFEARRAY of VARIANT
// counted from the array's own bounds (1 for every result); a Range its value.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane::windows {

// Arrays nested in arrays, references to references and Value properties that give
// objects are followed this deep, no deeper.
inline constexpr int kMaxNesting = 32;
Outcome<WorksheetValue> FromVariant(const VARIANT& variant);

// How a caller that passes ranges as objects of its own makes one (a new object with one
// reference, which the variant takes); without it a Range goes as its value.
using RangeObjectMaker = IDispatch* (*)(const WorksheetValue& range);

// Writes `value` into `out`, which must hold no value that needs freeing (VT_EMPTY
// after VariantInit). On failure `out` is left VT_EMPTY. An array larger than a host
// gives out (hosting/result_size.h) is refused.
Status ToVariant(const WorksheetValue& value, VARIANT& out, RangeObjectMaker range_object = nullptr);

// The text of a value as a new BSTR, for the interface's plain-text places; a value
// that is no text is converted as ToText does.
Outcome<BSTR> ToBstr(const WorksheetValue& value);
Outcome<WorksheetValue> FromBstr(BSTR text);

// Writes `value` into the caller's variable that `place` is or refers to (VT_BYREF):
// a variant variable takes the value as it is; a typed variable (VT_BYREF | VT_BSTR,
// VT_I4, ...) the value converted to its type, and keeps what it held when the value
// does not convert. The old content is freed.
Status WriteIntoVariable(VARIANT& place, const WorksheetValue& value);

// The host's error numbers as automation error codes and back: 2015 <-> 0x800A07DF.
SCODE ErrorCodeOf(int32_t host_error_number);
int32_t HostErrorNumberOf(SCODE code);

// The failure as the status code of a failed call (0x800A0000 plus its number, the form
// that scripts show as Err.Number).
HRESULT FailureStatus(const Failure& failure);

}  // namespace lorvane::windows
