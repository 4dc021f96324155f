// The operators of a one-operator text formula and their results.
#pragma once

#include <string_view>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane::formula {

// The operator criterion, in the criteria language of the search engine: the operators
// as alternatives, two-character ones before their first character, so that at one
// position ">=" wins over ">". "+" is literal there; "\^" and "\*" are "^" and "*".
inline constexpr std::u16string_view kOperatorCriterion = u"(><|<>|>=|=>|<=|=<|+|-|\\^|\\*|/|=|<|>)";

// left op right: a Number for + - * / ^, a Boolean for the comparisons. Arithmetic is in
// doubles and does not fail on a zero divisor (an infinity, or NaN for 0/0), nor on a
// power beyond the range of a double (an infinity). A power without a real result, such
// as a negative number to a non-whole power, fails, and so does an unknown operator.
Outcome<WorksheetValue> ApplyOperator(std::u16string_view op, double left, double right);

}  // namespace lorvane::formula
