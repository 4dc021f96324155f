#include <cmath>
#include <memory>
#include <string>

#include "component/values/locale.h"
#include "formula_call.h"

namespace lorvane {
namespace {

using namespace lorvane::testing;

class RegexFunction : public FormulaCall {
 protected:
  // lvREGEX(string_to_search, regex, case_sensitive, replace_text, return_type, not_found_return)
  WorksheetValue Regex(std::vector<WorksheetValue> args) { return Result("lvREGEX", std::move(args)); }
};

struct Case {
  const char* what;
  WorksheetValue case_sensitive, replace_text, return_type, not_found_return;
  WorksheetValue expected;
};

// 'b+' in 'abbcb': two matches, 'bb' at 2 and 'b' at 5.
TEST_F(RegexFunction, SearchesAndReplacesByReturnType) {
  const WorksheetValue kValue = ValueErrorText();
  const Case cases[] = {
      {"position by default", M(), M(), M(), M(), N(2)},
      {"1: position", M(), M(), N(1), M(), N(2)},
      {"2: length", M(), M(), N(2), M(), N(2)},
      {"3: text", M(), M(), N(3), M(), T(u"bb")},
      {"4: count", M(), M(), N(4), M(), N(2)},
      {"5: positions", M(), M(), N(5), M(), OneDimensional({N(2), N(5)})},
      {"6: lengths", M(), M(), N(6), M(), OneDimensional({N(2), N(1)})},
      {"7: texts", M(), M(), N(7), M(), OneDimensional({T(u"bb"), T(u"b")})},
      {"0 acts as 1", M(), M(), N(0), M(), N(2)},
      {"-1 acts as 1", M(), M(), N(-1), M(), N(2)},
      {"True acts as 1", M(), M(), B(true), M(), N(2)},
      {"8 acts as 1", M(), M(), N(8), M(), N(2)},
      {"2.5 acts as 1", M(), M(), N(2.5), M(), N(2)},
      {"a number text compares as a number", M(), M(), T(u"3"), M(), T(u"bb")},
      {"Empty compares as 0", M(), M(), E(), M(), N(2)},
      // replacement: return_type only says how many matches
      {"X replaces the first", M(), T(u"X"), M(), M(), T(u"aXcb")},
      {"X with -1 replaces all", M(), T(u"X"), N(-1), M(), T(u"aXcX")},
      {"X with True replaces all", M(), T(u"X"), B(true), M(), T(u"aXcX")},
      {"X with 4 replaces all", M(), T(u"X"), N(4), M(), T(u"aXcX")},
      {"X with 7 replaces all", M(), T(u"X"), N(7), M(), T(u"aXcX")},
      {"X with 3 replaces the first", M(), T(u"X"), N(3), M(), T(u"aXcb")},
      {"X with 8 replaces the first", M(), T(u"X"), N(8), M(), T(u"aXcb")},
      {"a Number as replacement", M(), N(7), M(), M(), T(u"a7cb")},
      // "" deletes, but only for return_type omitted, 0 or -1
      {"\"\" deletes the first", M(), T(u""), M(), M(), T(u"acb")},
      {"\"\" with True deletes all", M(), T(u""), B(true), M(), T(u"ac")},
      {"\"\" with 0 deletes the first", M(), T(u""), N(0), M(), T(u"acb")},
      {"\"\" with 3 searches", M(), T(u""), N(3), M(), T(u"bb")},
      {"\"\" with 5 searches", M(), T(u""), N(5), M(), OneDimensional({N(2), N(5)})},
      {"Empty is \"\"", M(), E(), M(), M(), T(u"acb")},
      {"a blank cell is \"\"", M(), OneCell(E()), M(), M(), T(u"acb")},
      {"a blank cell with 3 searches", M(), OneCell(E()), N(3), M(), T(u"bb")},
      // not found and failures give not_found_return
      {"not_found_return 0 is unused when found", M(), M(), M(), N(0), N(2)},
      {"return_type not a number", M(), M(), T(u"abc"), M(), kValue},
      {"return_type not a number, with \"\"", M(), T(u""), T(u"abc"), N(0), N(0)},
      {"return_type an Error value", M(), M(), WorksheetValue::Error(host_errors::kNA), T(u"none"), T(u"none")},
      {"case_sensitive not a boolean", T(u"yes"), M(), M(), N(0), N(0)},
      {"replace_text an Error value", M(), WorksheetValue::Error(host_errors::kValue), M(), N(0), N(0)},
      {"replace_text an Array", M(), OneDimensional({T(u"X")}), M(), N(0), N(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Regex({T(u"abbcb"), T(u"b+"), c.case_sensitive, c.replace_text, c.return_type, c.not_found_return}),
              c.expected);
  }
}

TEST_F(RegexFunction, ResultArraysAreOneDimensionalFromOne) {
  const WorksheetValue texts = Regex({T(u"abbcb"), T(u"b+"), M(), M(), N(7)});
  ASSERT_TRUE(texts.is_array());
  EXPECT_EQ(texts.array().dimensions(), 1);
  EXPECT_EQ(texts.array().lower_bound(1), 1);
  EXPECT_EQ(texts.array().upper_bound(1), 2);
  EXPECT_EQ(texts.array().at(2), T(u"b"));
  // One match gives an Array of one element, not a single value.
  EXPECT_EQ(Regex({T(u"abc"), T(u"b"), M(), M(), N(5)}), OneDimensional({N(2)}));
}

TEST_F(RegexFunction, LetterCase) {
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"B+")}), ValueErrorText());
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"B+"), B(false)}), N(2));
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"B+"), N(0), M(), N(7)}), OneDimensional({T(u"bb"), T(u"b")}));
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"B+"), T(u"false"), T(u"X"), B(true)}), T(u"aXcX"));
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"B+"), B(true), T(u"X")}), ValueErrorText());
}

TEST_F(RegexFunction, NothingFoundGivesNotFoundReturn) {
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"z")}), ValueErrorText());
  // Also when replacing: not the unchanged text.
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"z"), M(), T(u"X")}), ValueErrorText());
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"z"), M(), M(), M(), N(0)}), N(0));
  EXPECT_EQ(Regex({T(u"abbcb"), T(u"z"), M(), T(u"X"), M(), E()}), E());
  EXPECT_EQ(Regex({T(u""), T(u"b")}), ValueErrorText());
}

TEST_F(RegexFunction, UnusableInputsGiveNotFoundReturn) {
  const WorksheetValue none = T(u"none");
  const struct {
    const char* what;
    WorksheetValue string_to_search, regex;
  } cases[] = {
      {"unbalanced group", T(u"abbcb"), T(u"(")},
      {"unbalanced class", T(u"abbcb"), T(u"[b")},
      {"quantifier without atom", T(u"abbcb"), T(u"+b")},
      {"Error as text", WorksheetValue::Error(host_errors::kNA), T(u"b")},
      {"Array as text", OneDimensional({T(u"abbcb")}), T(u"b")},
      {"Error as pattern", T(u"abbcb"), WorksheetValue::Error(host_errors::kValue)},
      {"several cells", WorksheetValue::Range(RangeValue::Make(1, 2, {T(u"a"), T(u"b")})), T(u"b")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Regex({c.string_to_search, c.regex}), ValueErrorText());
    EXPECT_EQ(Regex({c.string_to_search, c.regex, M(), T(u"X"), M(), none}), none);
  }
}

// A Number return_type is compared with the codes as it stands; the same Number in a
// one-cell Range takes the general comparison. Both must choose the same code, whether
// searching or replacing.
TEST_F(RegexFunction, NumberReturnTypesChooseWhatTheGeneralComparisonChooses) {
  const double numbers[] = {-2, -1, -0.0, 0, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 1e300, std::nan("")};
  const WorksheetValue replacements[] = {M(), T(u""), T(u"X")};
  for (const double number : numbers) {
    for (const WorksheetValue& replacement : replacements) {
      SCOPED_TRACE(::testing::PrintToString(replacement) + " " + std::to_string(number));
      const Called direct = Run("lvREGEX", {T(u"abbcb"), T(u"b+"), M(), replacement, N(number)});
      const Called general = Run("lvREGEX", {T(u"abbcb"), T(u"b+"), M(), replacement, OneCell(N(number))});
      ASSERT_TRUE(direct.result.ok());
      ASSERT_TRUE(general.result.ok());
      EXPECT_EQ(direct.result.value(), general.result.value());
      std::vector<WorksheetValue> written = general.args;
      written[4] = N(number);
      EXPECT_EQ(direct.args, written);
    }
  }
}

TEST_F(RegexFunction, WritesItsDefaultsBack) {
  const struct {
    const char* what;
    WorksheetValue replace_text, return_type;
    WorksheetValue written_return_type;
  } cases[] = {
      {"search", M(), M(), N(1)},
      {"replacement", T(u"X"), M(), N(0)},
      {"empty replacement", T(u""), M(), N(0)},
      {"given return_type stays", T(u""), B(true), B(true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Called call = Run("lvREGEX", {T(u"abbcb"), T(u"b+"), M(), c.replace_text, c.return_type});
    EXPECT_EQ(call.args[2], B(true));
    EXPECT_EQ(call.args[3], c.replace_text);
    EXPECT_EQ(call.args[4], c.written_return_type);
    EXPECT_EQ(call.args[5], ValueErrorText());
    EXPECT_EQ(call.args[0], T(u"abbcb"));  // the texts are converted, not rewritten
  }
  // A failure after the defaults leaves them written; the failure result is the default.
  Called failed = Run("lvREGEX", {T(u"abbcb"), T(u"(")});
  EXPECT_EQ(failed.result.value(), ValueErrorText());
  EXPECT_EQ(failed.args[2], B(true));
  EXPECT_EQ(failed.args[4], N(1));
  EXPECT_EQ(failed.args[5], ValueErrorText());
}

TEST_F(RegexFunction, SearchesTheNumberText) {
  EXPECT_EQ(Regex({N(12.5), T(u"\\.")}), N(3));
  EXPECT_EQ(Regex({N(1e15), T(u"E.*"), M(), M(), N(3)}), T(u"E+15"));
  EXPECT_EQ(Regex({B(true), T(u"ru")}), N(2));
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  EXPECT_EQ(Regex({N(12.5), T(u","), M(), T(u";")}), T(u"12;5"));
}

TEST_F(RegexFunction, CountsCodeUnits) {
  // U+1F600 is two code units, so 'b' after it stands at 3.
  EXPECT_EQ(Regex({T(u"\U0001F600b"), T(u"b")}), N(3));
  EXPECT_EQ(Regex({T(u"\U0001F600b"), T(u"\\ud83d\\ude00"), M(), M(), N(2)}), N(2));
}

TEST_F(RegexFunction, JavaScriptReplacementTokens) {
    const struct {
    const char* pattern;
    const char16_t* replacement;
    const char16_t* expected;
  } cases[] = {
      {"b+", u"[$&]", u"a[bb]cb"},
      {"(b+)(c)", u"$2$1", u"acbbb"},
      {"c", u"<$`>", u"abb<abb>b"},
      {"c", u"<$'>", u"abb<b>b"},
      {"c", u"$$", u"abb$b"},
      {"(c)", u"$2", u"abb$2b"},  // no second group: the text as it stands
      {"(?<run>b+)", u"<$<run>>", u"a<bb>cb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const std::string pattern = c.pattern;
    EXPECT_EQ(Regex({T(u"abbcb"), T(std::u16string(pattern.begin(), pattern.end())), M(), T(c.replacement)}),
              T(c.expected));
  }
}

TEST_F(RegexFunction, RunawayPatternGivesNotFoundReturn) {
  // Nested quantifiers on a text that almost matches take exponential time without the
  // service's match limits; the limit turns that into a failure, caught by the trap.
  const std::u16string text = std::u16string(40, u'a') + u"!";
  EXPECT_EQ(Regex({T(text), T(u"^(a+)+$")}), ValueErrorText());
  EXPECT_EQ(Regex({T(text), T(u"(a|aa)+$"), M(), T(u"X"), M(), N(-2)}), N(-2));
}


// A column of cells in string_to_search takes the body that lvREGEX prepares for its
// fixed arguments: every cell must give what the call gives, for searches and
// replacements of each return type, switches given in other kinds, patterns and
// replacements that cannot be used, and cells that are not texts.
TEST_F(RegexFunction, AColumnGivesWhatEachCallGives) {
  const MethodSpec& regex = *FindMethod("lvREGEX");
  const WorksheetValue cells[] = {T(u"abbcb"), T(u""), T(u"no match"), N(12.5), OneCell(T(u"abb")),
                                  WorksheetValue::Error(host_errors::kNA), OneDimensional({T(u"b")})};
  const WorksheetValue patterns[] = {T(u"b+"), T(u"(b)(c)?"), T(u"B"), T(u"("), N(2), OneDimensional({T(u"b")})};
  const WorksheetValue replacements[] = {M(), T(u""), T(u"[$&$1]"), N(0), OneDimensional({T(u"x")})};
  const WorksheetValue return_types[] = {M(), N(-1), N(0), N(1), N(3), N(4), N(7), N(9), B(true), T(u"5")};
  const WorksheetValue switches[] = {M(), B(false), N(1), T(u"x")};
  int columns = 0;
  for (const WorksheetValue& pattern : patterns) {
    for (const WorksheetValue& replacement : replacements) {
      for (const WorksheetValue& return_type : return_types) {
        for (const WorksheetValue& case_sensitive : switches) {
          std::vector<WorksheetValue> fixed = {M(), pattern, case_sensitive, replacement, return_type, T(u"none")};
          const std::unique_ptr<ColumnBody> column = regex.prepare_column(fixed, 0);
          if (!column) continue;
          ++columns;
          for (const WorksheetValue& cell : cells) {
            SCOPED_TRACE(::testing::PrintToString(fixed) + " on " + ::testing::PrintToString(cell));
            std::vector<WorksheetValue> args = fixed;
            args[0] = cell;
            const Called called = Run("lvREGEX", args);
            const Outcome<WorksheetValue> row = lorvane_->CallColumn(regex, *column, cell);
            ASSERT_TRUE(called.result.ok() && row.ok());
            EXPECT_EQ(row.value(), called.result.value());
          }
        }
      }
    }
  }
  EXPECT_GT(columns, 0);
}

}  // namespace
}  // namespace lorvane
