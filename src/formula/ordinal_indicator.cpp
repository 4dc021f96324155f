// lvST: the English ordinal indicator of a number, read from the number's text.
//
// The text decides, not the numeric value: the last character must be a digit, and the
// character before it being "1" makes it a teen ("11th", but also "111th" and "1013th").
// So a text such as "Chapter 3" works, and "1.1" gives "1.1st" because the character
// before the last is the decimal separator.
#include "component/values/conversions.h"
#include "component/values/text_primitives.h"
#include "formula/formula_functions.h"

namespace lorvane::formula {

namespace {

enum Param : std::size_t { kNum, kExcludeNum, kUpperCase };

std::u16string_view IndicatorFor(char16_t last_digit, bool teen) {
  if (teen) return u"th";
  switch (last_digit) {
    case u'1': return u"st";
    case u'2': return u"nd";
    case u'3': return u"rd";
    default: return u"th";
  }
}

}  // namespace

Outcome<WorksheetValue> OrdinalIndicator(FunctionContext&, Arguments args) {
  LV_ASSIGN(const std::u16string text, ToTextLoose(args[kNum]));
  // Only a digit converts to a whole number here; any other last character, or none, fails.
  if (text.empty() || text.back() < u'0' || text.back() > u'9')
    return TypeMismatch(u"Type mismatch: the text does not end in a digit");
  const bool teen = text.size() >= 2 && text[text.size() - 2] == u'1';

  if (args[kExcludeNum].is_missing()) args[kExcludeNum] = WorksheetValue::Boolean(false);
  if (args[kUpperCase].is_missing()) args[kUpperCase] = WorksheetValue::Boolean(false);

  const std::u16string_view indicator = IndicatorFor(text.back(), teen);
  LV_ASSIGN(const bool exclude_num, ToBoolean(args[kExcludeNum]));
  std::u16string result = exclude_num ? std::u16string(indicator) : text + std::u16string(indicator);
  LV_ASSIGN(const bool upper_case, ToBoolean(args[kUpperCase]));
  if (upper_case) result = UpperText(result);
  return WorksheetValue::Text(std::move(result));
}

}  // namespace lorvane::formula
