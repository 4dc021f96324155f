// The three comparisons of worksheet values: texts with each other, an argument with a
// constant of the system, and two argument values with each other.
#pragma once

#include <compare>
#include <string_view>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane {

// Same length and same code units; order by code-unit value.
std::strong_ordering CompareTextsCaseSensitive(std::u16string_view a, std::u16string_view b);
// The case-sensitive comparison of the upper-cased texts (UpperText).
std::strong_ordering CompareTextsCaseInsensitive(std::u16string_view a, std::u16string_view b);

// An argument against a number constant: Number as is, Boolean -1 or 0, Empty 0, Text
// through ToNumber; other text and Error values fail. NaN compares unordered.
Outcome<std::partial_ordering> CompareWithNumber(const WorksheetValue& argument, double constant);
Outcome<bool> EqualsNumber(const WorksheetValue& argument, double constant);

// An argument against a text constant: ToText of the argument, case-sensitive.
Outcome<std::strong_ordering> CompareWithText(const WorksheetValue& argument, std::u16string_view constant);

// Two argument values: as numbers when both are numeric (Number, Boolean, Empty), as
// text when both are Text (case-sensitive); a numeric value is less than any Text; Empty
// counts as 0 against a number and "" against a text. Other kinds fail.
Outcome<std::partial_ordering> CompareValues(const WorksheetValue& a, const WorksheetValue& b);

}  // namespace lorvane
