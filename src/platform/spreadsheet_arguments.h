// How a spreadsheet reads the arguments of its text functions (FIND, SEARCH, REPLACE,
// SUBSTITUTE), for the built-in host.
//
// These rules are the spreadsheet's, not the component's own conversions of
// conversions.h: a Boolean reads as the number 1 or 0 and as the text "TRUE" or "FALSE",
// and a position or count is truncated toward zero rather than rounded. An Error value
// among the arguments is the answer itself: the function gives that error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane::platform {

// The failure of a host function that answered with an error value (2015 is #VALUE!).
Failure HostErrorFailure(std::u16string_view description, int32_t host_error = host_errors::kValue);

// A text argument: Text itself, Empty "", a Number its number text, a Boolean "TRUE" or
// "FALSE", a one-cell Range its cell. Missing, an Array and a larger Range give #VALUE!.
Outcome<std::u16string> SpreadsheetText(const WorksheetValue& value);
// The same text, read where it is when the argument is a Text (no copy), else converted
// into `storage`; valid while both live. The Text is read inline: every host function
// reads two or three texts a call. SpreadsheetTextConverted is the rest, out of line.
Outcome<std::u16string_view> SpreadsheetTextConverted(const WorksheetValue& value, std::u16string& storage);
inline Outcome<std::u16string_view> SpreadsheetTextIn(const WorksheetValue& value, std::u16string& storage) {
  if (value.is_text()) return std::u16string_view(value.text());
  return SpreadsheetTextConverted(value, storage);
}

// A position or count argument, truncated toward zero: a Number, a Boolean as 1 or 0,
// Empty as 0, a Text that reads as a number in the user's locale, a one-cell Range its
// cell. Anything else, and a number that is not finite, gives #VALUE!. Magnitudes beyond
// any text length are clamped, so callers can compare the result with lengths safely.
// A Number well within the clamp is read inline, truncated by the conversion itself: a
// position or count comes again on every row. SpreadsheetWholeNumberConverted is the rest.
inline constexpr double kSpreadsheetPositionLimit = 1e15;  // far beyond any text, exact as a double
Outcome<int64_t> SpreadsheetWholeNumberConverted(const WorksheetValue& value);
inline Outcome<int64_t> SpreadsheetWholeNumber(const WorksheetValue& value) {
  // NaN fails both comparisons, so that it is refused where the rest is read.
  if (value.is_number() && value.number() < kSpreadsheetPositionLimit && value.number() > -kSpreadsheetPositionLimit)
    return static_cast<int64_t>(value.number());
  return SpreadsheetWholeNumberConverted(value);
}

}  // namespace lorvane::platform
