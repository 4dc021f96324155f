#pragma once

#include <string>
#include <string_view>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane {

// The text with its UTF-16 code units in reverse order, unit by unit (a surrogate pair
// comes out with its two halves swapped, as a unit-by-unit reversal gives it).
std::u16string ReverseText(std::u16string_view text);
// The same into `out`, whose storage is kept (a text reversed row after row).
void ReverseTextInto(std::u16string_view text, std::u16string& out);
// The same on a text's own storage.
void ReverseTextInPlace(std::u16string& text);
// The same on a value's text (ToText); fails where ToText fails.
Outcome<std::u16string> ReverseText(const WorksheetValue& value);
// The same on a value given up: a Text's own storage is reversed in place (a host's answer
// turned back costs no copy).
Outcome<std::u16string> ReverseText(WorksheetValue&& value);

}  // namespace lorvane
