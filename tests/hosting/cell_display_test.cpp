// How a result cell is shown: a number's text written straight into the buffer as UTF-8
// (a whole number as its plain digits), checked against NumberText.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "component/values/conversions.h"
#include "component/values/locale.h"
#include "component/values/utf.h"
#include "hosting/cell_display.h"

namespace lorvane {
namespace {

std::string Shown(const WorksheetValue& value) {
  OutputBuffer out;
  WriteOneCell(value, out);
  return out.Take();
}

TEST(CellDisplayTest, NumbersShowAsNumberTextGivesThem) {
  // A comma locale, so that a number that took the whole-number path by mistake would
  // show its decimal separator wrongly.
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  std::vector<double> numbers = {0.0, -0.0, 1, -1, 7, 42, 1e14, 999999999999999.0, -999999999999999.0, 1e15, -1e15,
                                 1e15 + 2, 123456789012345678.0, 0.5, -2.5, 1e-7, 3.000000000000001, 1234.5678,
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::nan(""), std::numeric_limits<double>::denorm_min(), 9007199254740993.0};
  std::mt19937_64 random(19);
  for (int i = 0; i < 20000; ++i) {
    const int64_t whole = static_cast<int64_t>(random() % 2000000000000000ull) - 1000000000000000ll;
    numbers.push_back(static_cast<double>(whole >> (random() % 50)));
    numbers.push_back(static_cast<double>(whole) / 1000.0);
  }
  for (const double number : numbers) {
    SCOPED_TRACE(number);
    EXPECT_EQ(Shown(WorksheetValue::Number(number)), Utf16ToUtf8(NumberText(number)));
  }
  // A decimal separator outside ASCII is encoded in the UTF-8 text.
  platform::ScopedLocaleOverride arabic(platform::UserLocale::WithSeparators(u'\u066B', u'\u066C'));
  for (const double number : {0.5, -1234.5678, 1.5e-7, 1e20, 42.0}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(Shown(WorksheetValue::Number(number)), Utf16ToUtf8(NumberText(number)));
  }
  EXPECT_EQ(Shown(WorksheetValue::Number(0.5)), "0\xD9\xAB" "5");
  EXPECT_EQ(Shown(WorksheetValue::Int32(-123)), "-123");
  EXPECT_EQ(Shown(WorksheetValue::Int16(7)), "7");
}

TEST(CellDisplayTest, ATextAndAOneCellRangeShowTheirText) {
  EXPECT_EQ(Shown(TextValue(u"caf\u00e9 \U0001F600")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(Shown(WorksheetValue::Range(RangeValue::SingleCell(TextValue(u"one two")))), "one two");
  EXPECT_EQ(Shown(WorksheetValue::Range(RangeValue::SingleCell(WorksheetValue::Number(3)))), "3");
}

}  // namespace
}  // namespace lorvane
