// lvCONCATULA: a formula of one operator between two numbers, held as text.
//
// Nothing is parsed: the criteria search engine splits the text once, at the leftmost
// operator (return type 3 gives the operator, 5 the text before it, 6 the text after
// it), and both sides must read as numbers.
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

}  // namespace

Outcome<WorksheetValue> TextFormula(FunctionContext&, Arguments args) {
  Outcome<std::u16string> formula = ToText(args[0]);
  if (!formula.ok()) return std::move(formula).failure();
  std::u16string_view text = formula.value();
  if (text.starts_with(u'=')) text.remove_prefix(1);  // one "=" only: in "==5" the second is the operator
  LV_ASSIGN(const std::u16string op, ToText(SplitAtOperator(text, 3)));
  LV_ASSIGN(const double left, ToNumber(SplitAtOperator(text, 5)));
  LV_ASSIGN(const double right, ToNumber(SplitAtOperator(text, 6)));
  return ApplyOperator(op, left, right);
}

}  // namespace lorvane::formula
