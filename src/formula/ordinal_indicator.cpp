// lvST: the English ordinal indicator of a number, read from the number's text.
//
// The text decides, not the numeric value: the last character must be a digit, and the
// character before it being "1" makes it a teen ("11th", but also "111th" and "1013th").
// So a text such as "Chapter 3" works, and "1.1" gives "1.1st" because the character
// before the last is the decimal separator.
#include "component/column_body.h"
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

// The number's text and its indicator; fails where the text does not end in a digit. A
// text (or a cell holding one) is read where it is, any other value converted into storage.
struct Indicated {
  std::u16string_view text;
  std::u16string_view indicator;
};
Outcome<Indicated> Indicate(const WorksheetValue& num, std::u16string& storage) {
  std::u16string_view text;
  if (const std::u16string* in_place = TextInPlace(num)) {
    text = *in_place;
  } else {
    LV_ASSIGN(storage, ToTextLoose(num));
    text = storage;
  }
  // Only a digit converts to a whole number here; any other last character, or none, fails.
  if (text.empty() || text.back() < u'0' || text.back() > u'9')
    return TypeMismatch(u"Type mismatch: the text does not end in a digit");
  const bool teen = text.size() >= 2 && text[text.size() - 2] == u'1';
  const std::u16string_view indicator = IndicatorFor(text.back(), teen);
  return Indicated{text, indicator};
}

// The result built in `result` (cleared first), whose storage it keeps.
WorksheetValue Result(const Indicated& indicated, bool exclude_num, bool upper_case, std::u16string result) {
  result.clear();
  if (!exclude_num) result.append(indicated.text);
  result.append(indicated.indicator);
  if (upper_case) UpperTextInto(result, result);
  return WorksheetValue::Text(std::move(result));
}

void WriteDefaults(Arguments args) {
  if (args[kExcludeNum].is_missing()) args[kExcludeNum] = WorksheetValue::Boolean(false);
  if (args[kUpperCase].is_missing()) args[kUpperCase] = WorksheetValue::Boolean(false);
}

// lvST over a column of numbers: the two switches defaulted and read once.
class OrdinalColumn final : public ColumnBodyWithArguments {
 public:
  explicit OrdinalColumn(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() {
    WriteDefaults(params_);
    const Outcome<bool> exclude_num = ToBoolean(params_[kExcludeNum]);
    const Outcome<bool> upper_case = ToBoolean(params_[kUpperCase]);
    if (!exclude_num.ok() || !upper_case.ok()) return false;
    exclude_num_ = exclude_num.value();
    upper_case_ = upper_case.value();
    return true;
  }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    LV_ASSIGN(const Indicated indicated, Indicate(cell, storage_));
    return Result(indicated, exclude_num_, upper_case_, self.TakeSpareText());
  }

 private:
  std::u16string storage_;  // a cell's text converted, kept for the next row's
  bool exclude_num_ = false, upper_case_ = false;
};

}  // namespace

Outcome<WorksheetValue> OrdinalIndicator(FunctionContext&, Arguments args) {
  std::u16string storage;
  LV_ASSIGN(const Indicated indicated, Indicate(args[kNum], storage));
  WriteDefaults(args);
  LV_ASSIGN(const bool exclude_num, ToBoolean(args[kExcludeNum]));
  LV_ASSIGN(const bool upper_case, ToBoolean(args[kUpperCase]));
  return Result(indicated, exclude_num, upper_case, {});
}

std::unique_ptr<ColumnBody> PrepareOrdinalColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  return PrepareColumnOf<OrdinalColumn, kNum>(fixed, varying);
}

}  // namespace lorvane::formula
