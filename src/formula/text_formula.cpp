// lvCONCATULA: a formula of one operator between two numbers, held as text.
//
// Nothing is parsed: the criteria search engine splits the text once, at the leftmost
// operator (return type 3 gives the operator, 5 the text before it, 6 the text after
// it), and both sides must read as numbers.
#include <optional>

#include "component/column_body.h"
#include "component/values/conversions.h"
#include "formula/formula_functions.h"
#include "formula/one_operator.h"
#include "search/criteria_search.h"

namespace lorvane::formula {

namespace {

// One run of the engine on the formula text with the operator criterion; every other
// argument is omitted, so it searches from the left, case-sensitive, with "#VALUE!" when
// nothing is found.
WorksheetValue SplitAtOperator(std::u16string_view text, double return_type) {
  std::array<WorksheetValue, kCriteriaArgumentCount> values;
  values.fill(WorksheetValue::Missing());
  values[kStringToSearch] = WorksheetValue::Text(std::u16string(text));
  values[kFindText] = WorksheetValue::Text(std::u16string(kOperatorCriterion));
  values[kReturnType] = WorksheetValue::Number(return_type);
  CriteriaArguments args;
  for (std::size_t i = 0; i < args.size(); ++i) args[i] = &values[i];
  return CriteriaSearch(args);
}

// The formula's text, without its one leading "=" (in "==5" the second is the operator);
// a text (or a cell holding one) is read where it is, anything else converted into storage.
Outcome<std::u16string_view> FormulaText(const WorksheetValue& value, std::u16string& storage) {
  std::u16string_view text;
  if (const std::u16string* in_place = TextInPlace(value)) {
    text = *in_place;
  } else {
    Outcome<std::u16string> formula = ToText(value);
    if (!formula.ok()) return std::move(formula).failure();
    storage = std::move(formula).value();
    text = storage;
  }
  if (text.starts_with(u'=')) text.remove_prefix(1);
  return text;
}

Outcome<WorksheetValue> Apply(const WorksheetValue& op, const WorksheetValue& left, const WorksheetValue& right) {
  LV_ASSIGN(const std::u16string op_text, ToText(op));
  LV_ASSIGN(const double left_number, ToNumber(left));
  LV_ASSIGN(const double right_number, ToNumber(right));
  return ApplyOperator(op_text, left_number, right_number);
}

// Apply on the three texts as Text values, read in place (a Text's ToText is the text
// itself, its ToNumber ParseNumberText of it).
Outcome<WorksheetValue> ApplyTexts(std::u16string_view op, std::u16string_view left, std::u16string_view right) {
  LV_ASSIGN(const double left_number, ParseNumberText(left));
  LV_ASSIGN(const double right_number, ParseNumberText(right));
  return ApplyOperator(op, left_number, right_number);
}

// lvCONCATULA over a column of formula texts: the operator criterion's steps taken once,
// and one search per text, whose first occurrence is the operator, with the texts before
// and after it, as return types 3, 5 and 6 give them; without one, each gives its
// not_found_return, "#VALUE!".
class TextFormulaColumn final : public ColumnBodyWithArguments {
 public:
  explicit TextFormulaColumn(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() {
    values_.fill(WorksheetValue::Missing());
    values_[kFindText] = WorksheetValue::Text(std::u16string(kOperatorCriterion));
    for (std::size_t i = 0; i < args_.size(); ++i) args_[i] = &values_[i];
    // A text without an operator gives the same on every row.
    const WorksheetValue not_found = ValueErrorText();
    not_found_.emplace(Apply(not_found, not_found, not_found));
    return column_.Prepare(args_);
  }
  Outcome<WorksheetValue> Run(FunctionContext&, const WorksheetValue& cell) override {
    LV_ASSIGN(const std::u16string_view text, FormulaText(cell, storage_));
    formula_.AssignText(text);  // into the storage of the last row's text
    PreparedCriteria criteria;
    LV_TRY(column_.PrepareCell(formula_, criteria));
    std::size_t first = 0, length = 0;
    bool found = false;
    LV_TRY(ForEachOccurrence(criteria, [&](const platform::RegexMatch& match) {
      first = static_cast<std::size_t>(match.first_index);
      length = static_cast<std::size_t>(match.length);
      found = true;
      return false;
    }));
    if (!found) return *not_found_;
    const std::u16string_view w = criteria.working_text();
    return ApplyTexts(w.substr(first, length), w.substr(0, first), w.substr(first + length));
  }

 private:
  std::optional<Outcome<WorksheetValue>> not_found_;
  WorksheetValue formula_;
  std::array<WorksheetValue, kCriteriaArgumentCount> values_;
  CriteriaArguments args_;
  CriteriaColumn column_;
  std::u16string storage_;
};

}  // namespace

Outcome<WorksheetValue> TextFormula(FunctionContext&, Arguments args) {
  std::u16string storage;
  LV_ASSIGN(const std::u16string_view text, FormulaText(args[0], storage));
  return Apply(SplitAtOperator(text, 3), SplitAtOperator(text, 5), SplitAtOperator(text, 6));
}

std::unique_ptr<ColumnBody> PrepareTextFormulaColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  return PrepareColumnOf<TextFormulaColumn, 0>(fixed, varying);
}

}  // namespace lorvane::formula
