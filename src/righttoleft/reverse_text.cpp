#include "righttoleft/reverse_text.h"

#include <algorithm>

#include "component/values/conversions.h"
#include "component/column_body.h"

namespace lorvane {

std::u16string ReverseText(std::u16string_view text) { return std::u16string(text.rbegin(), text.rend()); }

// Sized first and then written: assign() from reverse iterators would build a temporary.
void ReverseTextInto(std::u16string_view text, std::u16string& out) {
  out.resize(text.size());
  std::reverse_copy(text.begin(), text.end(), out.begin());
}

Outcome<std::u16string> ReverseText(const WorksheetValue& value) {
  // A text, or a cell holding one, is reversed straight from where it is: ToText would
  // copy it first, and every right-to-left call reverses a text or two per row.
  if (const std::u16string* text = TextInPlace(value)) return ReverseText(std::u16string_view(*text));
  LV_ASSIGN(std::u16string text, ToText(value));
  std::reverse(text.begin(), text.end());
  return text;
}

Outcome<std::u16string> ReverseText(WorksheetValue&& value) {
  if (!value.is_text()) return ReverseText(static_cast<const WorksheetValue&>(value));
  std::u16string text = std::move(value).TakeText();
  std::reverse(text.begin(), text.end());
  return text;
}

}  // namespace lorvane
