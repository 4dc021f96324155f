#include "component/values/comparisons.h"

#include "component/values/conversions.h"
#include "component/values/text_primitives.h"

namespace lorvane {

std::strong_ordering CompareTextsCaseSensitive(std::u16string_view a, std::u16string_view b) {
  return a <=> b;  // char16_t compares by code-unit value
}

std::strong_ordering CompareTextsCaseInsensitive(std::u16string_view a, std::u16string_view b) {
  return CompareTextsCaseSensitive(UpperText(a), UpperText(b));
}

Outcome<std::partial_ordering> CompareWithNumber(const WorksheetValue& argument, double constant) {
  const WorksheetValue value = ReadValue(argument);
  if (value.is_array() || value.is_missing() || value.is_error() || value.is_range())
    return TypeMismatch(u"Type mismatch: the value cannot be compared with a number");
  LV_ASSIGN(const double number, ToNumber(value));
  return number <=> constant;
}

Outcome<bool> EqualsNumber(const WorksheetValue& argument, double constant) {
  LV_ASSIGN(const std::partial_ordering order, CompareWithNumber(argument, constant));
  return order == std::partial_ordering::equivalent;
}

Outcome<std::strong_ordering> CompareWithText(const WorksheetValue& argument, std::u16string_view constant) {
  LV_ASSIGN(const std::u16string text, ToText(argument));
  return CompareTextsCaseSensitive(text, constant);
}

Outcome<std::partial_ordering> CompareValues(const WorksheetValue& a_argument, const WorksheetValue& b_argument) {
  const WorksheetValue a = ReadValue(a_argument);
  const WorksheetValue b = ReadValue(b_argument);
  auto numeric = [](const WorksheetValue& v) { return v.is_number() || v.is_boolean() || v.is_empty(); };
  auto comparable = [&](const WorksheetValue& v) { return numeric(v) || v.is_text(); };
  if (!comparable(a) || !comparable(b)) return TypeMismatch(u"Type mismatch: the values cannot be compared");
  if (a.is_empty() && b.is_empty()) return std::partial_ordering::equivalent;
  if (a.is_text() && b.is_empty()) return std::partial_ordering(CompareTextsCaseSensitive(a.text(), u""));
  if (a.is_empty() && b.is_text()) return std::partial_ordering(CompareTextsCaseSensitive(u"", b.text()));
  if (a.is_text() && b.is_text()) return std::partial_ordering(CompareTextsCaseSensitive(a.text(), b.text()));
  if (a.is_text()) return std::partial_ordering::greater;  // any Text is above every number
  if (b.is_text()) return std::partial_ordering::less;
  LV_ASSIGN(const double x, ToNumber(a));
  LV_ASSIGN(const double y, ToNumber(b));
  return x <=> y;
}

}  // namespace lorvane
