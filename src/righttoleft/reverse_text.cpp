#include "righttoleft/reverse_text.h"

#include "component/values/conversions.h"

namespace lorvane {

std::u16string ReverseText(std::u16string_view text) { return std::u16string(text.rbegin(), text.rend()); }

Outcome<std::u16string> ReverseText(const WorksheetValue& value) {
  LV_ASSIGN(const std::u16string text, ToText(value));
  return ReverseText(text);
}

}  // namespace lorvane
