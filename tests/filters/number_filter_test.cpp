// The number filter, as lvEXCLUDENOTNUM and lvEXTRACTNUM apply it to a text without
// items (both must agree), and the user's decimal separator.
#include <gtest/gtest.h>

#include "component/values/locale.h"
#include "filter_test_support.h"

namespace lorvane::testing {
namespace {

struct NumberCase {
  std::u16string text;
  std::string kept;
};

void ExpectNumberFilter(const NumberCase& c) {
  SCOPED_TRACE(Utf16ToUtf8(c.text));
  EXPECT_EQ(FilterText("lvEXCLUDENOTNUM", Texts({c.text})), c.kept);
  EXPECT_EQ(FilterText("lvEXTRACTNUM", Texts({c.text})), c.kept);
}

TEST(NumberFilter, KeepsTheCharactersOfANumber) {
  const NumberCase cases[] = {
      {u"Total: (45.10)", "-45.10"},
      {u"Price $1,234.56 each", "1234.56"},
      {u"-$5.00", "-5.00"},
      {u"5-3", "53"},
      {u"1..5", "1.5"},
      {u"1.5 and 2.5", "1.525"},
      {u"no digits at all", ""},
  };
  for (const NumberCase& c : cases) ExpectNumberFilter(c);
}

TEST(NumberFilter, Parentheses) {
  const NumberCase cases[] = {
      {u"(12) and 5", "125"},  // a digit after the closing parenthesis cancels the minus
      {u"(-12)", "-12"},
      {u"-(12)", "-12"},
      {u"(12", "12"},
      {u"12)", "12"},
      {u"1(2)", "12"},        // the parenthesis came after the number started
      {u"(x) ", "-"},         // closed with nothing kept: the minus alone
  };
  for (const NumberCase& c : cases) ExpectNumberFilter(c);
}

TEST(NumberFilter, Exponents) {
  const NumberCase cases[] = {
      {u"1.5E+3 m", "1.5E+3"},
      {u".5E+3", ".5E+3"},
      {u"1E+05", "1E+05"},
      {u"1E-5", "1E-5"},
      {u"1E x -5", "1E-5"},     // other dropped characters may stand between E and sign
      {u"12E+5", "125"},        // two digits before the separator: no exponent
      {u"12.5E+3", "12.53"},
      {u"1E5", "15"},           // an E without its sign is dropped
      {u"1e+5", "15"},          // only the upper-case E
      {u"5E-", "5"},            // a sign with no digit after it goes with its E
      {u"2.5E+", "2.5"},
      {u"5 Each", "5"},
      {u"1E+5E-3", "1E+53"},    // one exponent only
      {u"E+5", "5"},            // nothing started yet
      {u"-E-5", "-5"},
  };
  for (const NumberCase& c : cases) ExpectNumberFilter(c);
}

TEST(NumberFilter, NothingOutsideAsciiIsADigitSeparatorSignOrExponent) {
  const NumberCase cases[] = {
      {u"\uFF11\uFF12 3", "3"},          // full-width digits
      {u"\u0663\u0664", ""},             // Arabic-Indic digits
      {u"\u22125", "5"},                 // the minus sign U+2212
      {u"1\uFF0E5", "15"},               // a full-width full stop
      {u"1\uFF25+5", "15"},              // a full-width E
      {u"1\u00B75", "15"},
      {u"\U0001F600 7", "7"},        // a surrogate pair
      {u"\uFE63(12)", "-12"},            // a small hyphen-minus is no sign; the parentheses count
  };
  for (const NumberCase& c : cases) ExpectNumberFilter(c);
}

TEST(NumberFilter, KeepsTheDecimalSeparatorOfTheUsersLocale) {
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  const NumberCase cases[] = {
      {u"Price $1.234,56 each", "1234,56"},
      {u"1,5E+3 m", "1,5E+3"},
      {u"Total: (45.10)", "-4510"},
      {u"1,,5", "1,5"},
  };
  for (const NumberCase& c : cases) ExpectNumberFilter(c);
  // Numbers in the list become text in the same locale.
  EXPECT_EQ(FilterText("lvEXCLUDENOTNUM", {WorksheetValue::Number(-1.25)}), "-1,25");
  EXPECT_EQ(FilterText("lvEXTRACTNUM", {TextValue(u"x 2,5 y"), TextValue(u"y")}), "2,5y");
}

TEST(NumberFilter, ASeparatorOutsideAsciiIsNeverKept) {
  platform::ScopedLocaleOverride arabic(platform::UserLocale::WithSeparators(u'\u066B', u'\u066C'));
  ExpectNumberFilter({u"1\u066B5", "15"});
  ExpectNumberFilter({u"1.5", "15"});
}

TEST(NumberFilter, ALocaleWithoutADecimalSeparatorFailsEveryFilter) {
  platform::ScopedLocaleOverride none(platform::UserLocale::WithSeparators(u'\0', u'\0'));
  for (const char* function : {"lvEXCLUDE", "lvEXCLUDENOTNUM", "lvEXTRACT", "lvEXTRACTNUM"}) {
    SCOPED_TRACE(function);
    Outcome<WorksheetValue> result = CallFilter(function, Texts({u"abc", u"b"}));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.failure().description.find(u"decimal separator"), std::u16string::npos);
  }
}

TEST(NumberFilter, ThePointOfTheCLocale) {
  auto c_locale = platform::UserLocale::Named("C.UTF-8");
  ASSERT_NE(c_locale, nullptr);
  platform::ScopedLocaleOverride point(c_locale);
  ExpectNumberFilter({u"1,234.5", "1234.5"});
}

}  // namespace
}  // namespace lorvane::testing
