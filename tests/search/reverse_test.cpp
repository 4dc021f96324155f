// ReverseText and lvREVERSE: unit by unit, after the value's conversion to text.
#include "call_helpers.h"
#include "component/values/conversions.h"
#include "component/values/locale.h"
#include "righttoleft/reverse_text.h"

namespace lorvane::testing {
namespace {

TEST_F(SearchFunctions, ReverseGivesTheTextBackwards) {
  const struct {
    const char* name;
    WorksheetValue text, expected;
  } cases[] = {
      {"a text", T(u"abc"), T(u"cba")},
      {"the empty text", T(u""), T(u"")},
      {"an empty cell", E(), T(u"")},
      {"a whole number", N(1200), T(u"0021")},
      {"a fraction", N(-1.5), T(u"5.1-")},
      {"a boolean", B(true), T(u"eurT")},
      {"an error value in its text", WorksheetValue::Error(2015), T(u"5102 rorrE")},
      {"a cell", OneCell(T(u"ab")), T(u"ba")},
      {"a surrogate pair comes out swapped", T(u"a\xD83D\xDE00"), T(u"\xDE00\xD83D" u"a")},
      {"a combining mark comes out first", T(u"e\u0301x"), T(u"x\u0301" u"e")},
      {"no other change", T(u" Ab "), T(u" bA ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Result("lvREVERSE", {c.text}), c.expected);
  }
}

TEST_F(SearchFunctions, ReverseUsesTheLocaleDecimalSeparator) {
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  EXPECT_EQ(Result("lvREVERSE", {N(-1.5)}), T(u"5,1-"));
}

TEST_F(SearchFunctions, ReverseFailsTheCallWhereNoTextBelongs) {
  for (const WorksheetValue& value : {TwoCells(), AnArray()}) {
    SCOPED_TRACE(::testing::PrintToString(value));
    Called called = Run("lvREVERSE", {value});
    EXPECT_FALSE(called.result.ok());
  }
}

TEST(ReverseText, TwiceGivesTheValueTextBack) {
  for (const WorksheetValue& value : {TextValue(u"one two"), WorksheetValue::Number(0.1), WorksheetValue::Boolean(false),
                                      WorksheetValue::Empty()}) {
    EXPECT_EQ(ReverseText(ReverseText(value).value()), ToText(value).value());
  }
  // ReverseText itself reads a value by ToText: an error value fails there.
  EXPECT_FALSE(ReverseText(WorksheetValue::Error(2015)).ok());
}

}  // namespace
}  // namespace lorvane::testing
