#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "component/values/conversions.h"
#include "component/values/locale.h"
#include "component/values/text_primitives.h"

namespace lorvane {
namespace {

TEST(NumberText, FollowsFifteenDigitsAndExponentRule) {
  const struct {
    double number;
    std::u16string_view text;
  } cases[] = {
      {0.1 + 0.2, u"0.3"},      {1.0 / 3, u"0.333333333333333"}, {1e15, u"1E+15"},
      {0.0001, u"0.0001"},      {0.00001, u"1E-05"},              {1.5e-7, u"1.5E-07"},
      {1e100, u"1E+100"},       {0, u"0"},                        {-2.5, u"-2.5"},
      {123456789012345.0, u"123456789012345"}, {1234567890123456.0, u"1.23456789012346E+15"},
      {100, u"100"},            {-0.0, u"0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(NumberText(c.number), c.text);
  }
}

// Whole numbers below 10^15 take a shorter way to the same text: their digits as
// "%.15g" writes them (15 significant digits, no exponent below 10^15), of every
// magnitude and sign, up to the largest; from 10^15 on the rule's exponent form.
TEST(NumberText, WholeNumbersAreTheirFifteenDigits) {
  std::mt19937_64 rng(17);
  std::vector<double> numbers = {1, -1, 9, 10, 999999999999999.0, -999999999999999.0, 4503599627370496.0 / 8};
  for (int digits = 1; digits <= 15; ++digits)
    for (int trial = 0; trial < 200; ++trial) {
      const double number = std::floor(std::ldexp(static_cast<double>(rng() >> 11), -53) * std::pow(10.0, digits));
      if (number != 0) numbers.push_back(trial % 2 == 0 ? number : -number);  // -0 is "0", see above
    }
  for (const double number : numbers) {
    SCOPED_TRACE(number);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.15g", number);
    EXPECT_EQ(NumberText(number), std::u16string(expected, expected + std::strlen(expected)));
    std::string utf8;
    AppendNumberTextUtf8(number, utf8);
    EXPECT_EQ(utf8, expected);
  }
  EXPECT_EQ(NumberText(1e15), u"1E+15");
  EXPECT_EQ(NumberText(-1e15 - 2), u"-1E+15");
}

TEST(NumberText, UsesLocaleDecimalSeparator) {
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  EXPECT_EQ(NumberText(1.5), u"1,5");
  EXPECT_EQ(ToNumber(TextValue(u"1.234,5")).value(), 1234.5);
}

TEST(Conversions, TextAndNumberRules) {
  EXPECT_EQ(ToText(WorksheetValue::Boolean(true)).value(), u"True");
  EXPECT_EQ(ToText(WorksheetValue()).value(), u"");
  EXPECT_FALSE(ToText(WorksheetValue::Error(2015)).ok());
  EXPECT_EQ(ToTextLoose(WorksheetValue::Error(2015)).value(), u"Error 2015");
  EXPECT_EQ(ToWholeNumber(WorksheetValue::Number(2.5)).value(), 2);
  EXPECT_EQ(ToWholeNumber(WorksheetValue::Number(3.5)).value(), 4);
  EXPECT_EQ(ToWholeNumber(WorksheetValue::Number(-2.5)).value(), -2);
  EXPECT_EQ(ToWholeNumber(TextValue(u"7")).value(), 7);
  EXPECT_FALSE(ToWholeNumber(WorksheetValue::Number(2147483648.0)).ok());
  EXPECT_FALSE(ToWholeNumber16(WorksheetValue::Number(32768)).ok());
  EXPECT_EQ(ToBoolean(TextValue(u"TRUE")).value(), true);
  EXPECT_EQ(ToBoolean(TextValue(u"0")).value(), false);
  EXPECT_FALSE(ToBoolean(TextValue(u"yes")).ok());
  {
    platform::ScopedLocaleOverride english(platform::UserLocale::WithSeparators(u'.', u','));
    EXPECT_EQ(ToNumber(TextValue(u"  -1,234.5e2 ")).value(), -123450);
  }
  for (std::u16string_view bad : {u"", u" ", u".5", u"5.", u"1e", u"1 2", u"abc", u"+-1"}) {
    EXPECT_FALSE(ToNumber(TextValue(bad)).ok()) << std::string(bad.begin(), bad.end());
  }
}

TEST(Conversions, ARangeIsReadAsItsCellOrFails) {
  auto one = [](WorksheetValue cell) { return WorksheetValue::Range(RangeValue::SingleCell(std::move(cell))); };
  EXPECT_EQ(ToText(one(TextValue(u"a cell of some length"))).value(), u"a cell of some length");
  EXPECT_EQ(ToTextLoose(one(TextValue(u"a cell of some length"))).value(), u"a cell of some length");
  EXPECT_EQ(ToText(one(WorksheetValue())).value(), u"");
  EXPECT_EQ(ToTextLoose(one(WorksheetValue::Error(2042))).value(), u"Error 2042");
  EXPECT_FALSE(ToText(one(WorksheetValue::Error(2042))).ok());
  const WorksheetValue two = WorksheetValue::Range(RangeValue::Make(1, 2, {TextValue(u"a"), TextValue(u"b")}));
  EXPECT_FALSE(ToText(two).ok());
  EXPECT_FALSE(ToTextLoose(two).ok());
}

TEST(TextPrimitives, ClipAndFail) {
  EXPECT_EQ(MidText(u"abc", 4).value(), u"");
  EXPECT_FALSE(MidText(u"abc", 0).ok());
  EXPECT_EQ(LeftText(u"abc", 5).value(), u"abc");
  EXPECT_FALSE(LeftText(u"abc", -1).ok());
  EXPECT_EQ(RightText(u"abc", 2).value(), u"bc");
  EXPECT_EQ(UpperText(u"abc\u00e9"), u"ABC\u00c9");
}

}  // namespace
}  // namespace lorvane
