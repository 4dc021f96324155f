#include <limits>

#include "component/values/locale.h"
#include "formula_call.h"

namespace lorvane {
namespace {

using namespace lorvane::testing;

class TextFormula : public FormulaCall {};

TEST_F(TextFormula, SplitsAtTheLeftmostOperator) {
  const double inf = std::numeric_limits<double>::infinity();
  const WorksheetValue kValue = ValueErrorText();
  const struct {
    WorksheetValue formula, expected;
  } cases[] = {
      {T(u"2+3"), N(5)},
      {T(u"=2+3"), N(5)},
      {T(u"7-10"), N(-3)},
      {T(u"6/4"), N(1.5)},
      {T(u"6*7"), N(42)},
      {T(u"2^10"), N(1024)},
      {T(u"2^-1"), N(0.5)},
      {T(u" 2 + 3 "), N(5)},
      {T(u"1.5E+2+1"), kValue},  // the sign of the exponent is the leftmost operator
      {T(u"1.5E2+1"), N(151)},
      // comparisons, the two-character operators winning at their position
      {T(u"5>=3"), B(true)},
      {T(u"5=>3"), B(true)},
      {T(u"3<>5"), B(true)},
      {T(u"3><3"), B(false)},
      {T(u"5<3"), B(false)},
      {T(u"5=<3"), B(false)},
      {T(u"5<=5"), B(true)},
      {T(u"5=5"), B(true)},
      {T(u"5>3"), B(true)},
      // one operator, no precedence; a sign only on the right
      {T(u"2+3*4"), kValue},
      {T(u"-5+3"), kValue},
      {T(u"5+-3"), N(2)},
      {T(u"5--3"), N(8)},
      {T(u"5*-3"), N(-15)},
      // a zero divisor and an overflowing power are numbers, not failures
      {T(u"5/0"), N(inf)},
      {T(u"-5/0"), kValue},
      {T(u"0/0"), N(std::numeric_limits<double>::quiet_NaN())},
      {T(u"10^400"), N(inf)},
      {T(u"0^-1"), N(inf)},
      // only one "=" is dropped
      {T(u"==5"), kValue},
      {T(u"=5=5"), B(true)},
      // no operator, or no number
      {T(u"abc"), kValue},
      {T(u"5"), kValue},
      {N(5), kValue},
      {E(), kValue},
      {T(u""), kValue},
      {T(u"="), kValue},
      {T(u"5+"), kValue},
      {T(u"a+b"), kValue},
      {N(-5), kValue},  // '-5': the sign is the operator
      {OneCell(T(u"=6*7")), N(42)},
      {WorksheetValue::Error(host_errors::kNA), kValue},
      {OneDimensional({T(u"2+3")}), kValue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.formula));
    EXPECT_EQ(Result("lvCONCATULA", {c.formula}), c.expected);
  }
}

TEST_F(TextFormula, ReadsNumbersInTheUserLocale) {
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  EXPECT_EQ(Result("lvCONCATULA", {T(u"1,5*2")}), N(3));
  EXPECT_EQ(Result("lvCONCATULA", {T(u"1.000+1")}), N(1001));
}

}  // namespace
}  // namespace lorvane
