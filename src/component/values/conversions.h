// Conversions of worksheet values, as every function applies them to its arguments.
//
// A Range is read first (one cell gives its value, a larger block an Array) and the
// value is then converted by the same rules. Missing, Array and (except in ToTextLoose)
// Error values fail with a type mismatch.
#pragma once

#include <cstdint>
#include <string>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane {

// Text gives itself; Empty ""; Boolean "True" or "False"; Number its number text.
Outcome<std::u16string> ToText(const WorksheetValue& value);
// As ToText, except that an Error gives "Error " and its number ("Error 2015").
Outcome<std::u16string> ToTextLoose(const WorksheetValue& value);

// The number text of a double: rounded to 15 significant digits, positional when the
// decimal exponent X of the rounded value satisfies -5 < X < 15, else "1.5E-07" form;
// trailing zeros dropped, the locale's decimal separator, no group separators.
std::u16string NumberText(double number);
// The number text of a Number value: whole-number results in plain decimal.
std::u16string NumberText(double number, NumberType type);
// NumberText(number) in UTF-8, appended to `out` (a host writing results out).
void AppendNumberTextUtf8(double number, std::string& out);

// Number gives itself; Boolean -1 or 0; Empty 0; Text read as a number in the user's
// locale (spaces around it, a sign, digits with group separators, a decimal separator
// followed by digits, an exponent); any other text fails.
Outcome<double> ToNumber(const WorksheetValue& value);
// Reads a text as ToNumber reads it; fails when it is not a number.
Outcome<double> ParseNumberText(std::u16string_view text);

// ToNumber, rounded to the nearest whole number with halves to even; fails outside the
// 32-bit (or 16-bit) range.
Outcome<int32_t> ToWholeNumber(const WorksheetValue& value);
Outcome<int16_t> ToWholeNumber16(const WorksheetValue& value);
// The same rounding and range test for a number already read.
Outcome<int32_t> RoundToWholeNumber(double number);

// Boolean gives itself; Number and number text False for 0, True otherwise; Empty False;
// Text "True" or "False" in any letter case; other texts fail.
Outcome<bool> ToBoolean(const WorksheetValue& value);

// The Boolean True as a number (-1, all bits set) and False (0).
inline double BooleanAsNumber(bool value) { return value ? -1.0 : 0.0; }

// The value that conversions read: a Range's value, anything else itself.
WorksheetValue ReadValue(const WorksheetValue& value);

}  // namespace lorvane
