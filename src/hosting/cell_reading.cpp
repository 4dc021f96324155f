#include "hosting/cell_reading.h"

#include "component/values/conversions.h"
#include "component/values/utf.h"

namespace lorvane {

namespace {

// ParseNumberText's own first test (spaces, a sign, then a digit), made before the text is
// decoded, so that the common non-number cell costs no failed parse.
bool MayBeNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  return i < field.size() && field[i] >= '0' && field[i] <= '9';
}

}  // namespace

WorksheetValue ReadCell(std::string_view field_utf8, bool keep_text) {
  if (keep_text) return WorksheetValue::Text(Utf8ToUtf16(field_utf8));
  if (field_utf8.empty()) return WorksheetValue::Empty();
  std::u16string text = Utf8ToUtf16(field_utf8);
  if (MayBeNumber(field_utf8)) {
    const Outcome<double> number = ParseNumberText(text);
    if (number.ok()) return WorksheetValue::Number(*number);
  }
  return WorksheetValue::Text(std::move(text));
}

}  // namespace lorvane
