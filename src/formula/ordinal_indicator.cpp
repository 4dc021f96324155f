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

// The number's text and its indicator; fails where the text does not end in a digit.
struct Indicated {
  std::u16string text;
  std::u16string_view indicator;
};
Outcome<Indicated> Indicate(const WorksheetValue& num) {
  LV_ASSIGN(std::u16string text, ToTextLoose(num));
  // Only a digit converts to a whole number here; any other last character, or none, fails.
  if (text.empty() || text.back() < u'0' || text.back() > u'9')
    return TypeMismatch(u"Type mismatch: the text does not end in a digit");
  const bool teen = text.size() >= 2 && text[text.size() - 2] == u'1';
  const std::u16string_view indicator = IndicatorFor(text.back(), teen);
  return Indicated{std::move(text), indicator};
}

WorksheetValue Result(Indicated indicated, bool exclude_num, bool upper_case) {
  std::u16string result =
      exclude_num ? std::u16string(indicated.indicator) : std::move(indicated.text).append(indicated.indicator);
  if (upper_case) result = UpperText(result);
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
  Outcome<WorksheetValue> Run(FunctionContext&, const WorksheetValue& cell) override {
    LV_ASSIGN(Indicated indicated, Indicate(cell));
    return Result(std::move(indicated), exclude_num_, upper_case_);
  }

 private:
  bool exclude_num_ = false, upper_case_ = false;
};

}  // namespace

Outcome<WorksheetValue> OrdinalIndicator(FunctionContext&, Arguments args) {
  LV_ASSIGN(Indicated indicated, Indicate(args[kNum]));
  WriteDefaults(args);
  LV_ASSIGN(const bool exclude_num, ToBoolean(args[kExcludeNum]));
  LV_ASSIGN(const bool upper_case, ToBoolean(args[kUpperCase]));
  return Result(std::move(indicated), exclude_num, upper_case);
}

std::unique_ptr<ColumnBody> PrepareOrdinalColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  return PrepareColumnOf<OrdinalColumn, kNum>(fixed, varying);
}

}  // namespace lorvane::formula
