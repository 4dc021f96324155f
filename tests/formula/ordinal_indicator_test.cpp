#include "component/values/locale.h"
#include "formula_call.h"

namespace lorvane {
namespace {

using namespace lorvane::testing;

class OrdinalIndicator : public FormulaCall {};

TEST_F(OrdinalIndicator, FollowsTheTextOfTheValue) {
  struct Case {
    WorksheetValue num, exclude_num, upper_case;
    WorksheetValue expected;
  };
  const WorksheetValue kValue = ValueErrorText();
  const Case cases[] = {
      {N(1), M(), M(), T(u"1st")},
      {N(2), M(), M(), T(u"2nd")},
      {N(3), M(), M(), T(u"3rd")},
      {N(4), M(), M(), T(u"4th")},
      {N(0), M(), M(), T(u"0th")},
      // teens, judged by the two last characters only
      {N(11), M(), M(), T(u"11th")},
      {N(12), M(), M(), T(u"12th")},
      {N(13), M(), M(), T(u"13th")},
      {N(21), M(), M(), T(u"21st")},
      {N(22), M(), M(), T(u"22nd")},
      {N(23), M(), M(), T(u"23rd")},
      {N(101), M(), M(), T(u"101st")},
      {N(111), M(), M(), T(u"111th")},
      {N(212), M(), M(), T(u"212th")},
      {N(1013), M(), M(), T(u"1013th")},
      // signs and decimals
      {N(-1), M(), M(), T(u"-1st")},
      {N(-11), M(), M(), T(u"-11th")},
      {N(2.5), M(), M(), T(u"2.5th")},
      {N(1.1), M(), M(), T(u"1.1st")},
      {N(1.5e-7), M(), M(), T(u"1.5E-07th")},
      // texts
      {T(u"Chapter 3"), M(), M(), T(u"Chapter 3rd")},
      {T(u"12"), M(), M(), T(u"12th")},
      {T(u"abc"), M(), M(), kValue},
      {T(u""), M(), M(), kValue},
      {T(u"3 "), M(), M(), kValue},
      {E(), M(), M(), kValue},
      {B(true), M(), M(), kValue},
      {OneCell(N(42)), M(), M(), T(u"42nd")},
      {OneDimensional({N(1)}), M(), M(), kValue},
      // Error values read as "Error" and their number
      {WorksheetValue::Error(host_errors::kValue), M(), M(), T(u"Error 2015th")},
      {WorksheetValue::Error(host_errors::kNA), M(), M(), T(u"Error 2042nd")},
      // exclude_num and upper_case
      {N(22), B(true), M(), T(u"nd")},
      {N(22), M(), B(true), T(u"22ND")},
      {N(22), B(true), B(true), T(u"ND")},
      {T(u"Chapter 3"), B(false), N(1), T(u"CHAPTER 3RD")},
      {N(22), T(u"TRUE"), M(), T(u"nd")},
      {N(22), T(u"yes"), M(), kValue},
      {N(22), M(), WorksheetValue::Error(host_errors::kNA), kValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("num " + ::testing::PrintToString(c.num) + ", exclude_num " +
                 ::testing::PrintToString(c.exclude_num) + ", upper_case " + ::testing::PrintToString(c.upper_case));
    EXPECT_EQ(Result("lvST", {c.num, c.exclude_num, c.upper_case}), c.expected);
  }
}

TEST_F(OrdinalIndicator, UsesTheLocaleDecimalSeparator) {
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  EXPECT_EQ(Result("lvST", {N(1.1)}), T(u"1,1st"));
  EXPECT_EQ(Result("lvST", {N(2.5)}), T(u"2,5th"));
}

TEST_F(OrdinalIndicator, WritesItsDefaultsBackAfterReadingTheNumber) {
  Called done = Run("lvST", {N(3)});
  EXPECT_EQ(done.args[1], B(false));
  EXPECT_EQ(done.args[2], B(false));
  // A number without a digit at its end fails before the defaults are written.
  Called failed = Run("lvST", {T(u"abc")});
  EXPECT_EQ(failed.result.value(), ValueErrorText());
  EXPECT_TRUE(failed.args[1].is_missing());
  EXPECT_TRUE(failed.args[2].is_missing());
}

}  // namespace
}  // namespace lorvane
