// The built-in host's FIND, SEARCH, REPLACE and SUBSTITUTE, as tables of spreadsheet
// formulas and their answers.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "component/values/locale.h"
#include "component/values/utf.h"
#include "component/values/text_primitives.h"
#include "platform/builtin_host.h"
#include "platform/spreadsheet_arguments.h"
#include "platform/wildcard_pattern.h"

namespace lorvane::platform {
namespace {

// Builds a text argument. T, N and B keep the table rows short, so that each row reads like the
// argument list of a formula.
WorksheetValue T(std::u16string_view text) { return TextValue(text); }
WorksheetValue N(double number) { return WorksheetValue::Number(number); }
WorksheetValue B(bool value) { return WorksheetValue::Boolean(value); }
// Stands for an argument left out of the formula. As a start it means position 1 and as a
// SUBSTITUTE instance it means every occurrence, but as a find text or a REPLACE count the tables
// expect it to be refused.
const WorksheetValue M = WorksheetValue::Missing();
const WorksheetValue kEmpty = WorksheetValue::Empty();
// Wraps a value as a range of one cell, which the host must read as the value inside it: a blank
// cell becomes empty text, and a cell holding 2 serves as start 2.
WorksheetValue Cell(WorksheetValue value) { return WorksheetValue::Range(RangeValue::SingleCell(std::move(value))); }
// One row of two columns. There is no single value to read from it, so the expected answer is the
// value error.
WorksheetValue TwoCells() { return WorksheetValue::Range(RangeValue::Make(1, 2, {T(u"a"), T(u"b")})); }

// An answer: a value, or the host's error number.
struct Answer {
  // Decides which half of the answer counts. When it is set, the call must succeed with this value
  // and `error` is not looked at; when it is empty, the call must fail with `error`.
  std::optional<WorksheetValue> value;
  int32_t error = 0;
};
Answer Is(WorksheetValue value) { return {std::move(value), 0}; }
const Answer kValueError = {std::nullopt, host_errors::kValue};
Answer ErrorOf(int32_t number) { return {std::nullopt, number}; }

// Checks one call against one row. A failed ASSERT here returns from this function only, so the
// caller's loop goes on to its next row.
void ExpectAnswer(const Outcome<WorksheetValue>& outcome, const Answer& expected) {
  if (expected.value) {
    // Must come before the outcome is dereferenced below. The description is read only when the
    // assertion fails, that is, when there is a failure to describe.
    ASSERT_TRUE(outcome.ok()) << Utf16ToUtf8(outcome.failure().description);
    EXPECT_EQ(*outcome, *expected.value);
  } else {
    ASSERT_FALSE(outcome.ok());
    // The number alone is not enough: the failure must also be marked as one raised by the host,
    // not as another kind of failure that happens to carry a number.
    EXPECT_EQ(outcome.failure().code, FailureCode::kHostError);
    EXPECT_EQ(outcome.failure().host_error, expected.error);
  }
}

// One row for both Find and Search, which take the same three arguments in the same order.
// `formula` is only a label for the trace and is not parsed, so a change to it does not change
// what is tested.
struct FindCase {
  const char* formula;
  WorksheetValue find, within, start;
  Answer answer;
};

// Positions count UTF-16 units from 1, so the low half of the surrogate pair in "x\xD83D\xDE00" is
// found at 3. A start is truncated before its range is checked: 2.9 becomes 2, while 0.9 becomes 0
// and is refused. The start must lie within the text even when the find text is empty: in "abc",
// start 3 answers 3 and start 4 is an error, and an empty text has no valid start at all.
TEST(BuiltinHost, Find) {
  const FindCase cases[] = {
      {"FIND(\"b\",\"abcabc\")", T(u"b"), T(u"abcabc"), M, Is(N(2))},
      {"FIND(\"b\",\"abcabc\",3)", T(u"b"), T(u"abcabc"), N(3), Is(N(5))},
      {"FIND(\"bc\",\"abcabc\",2)", T(u"bc"), T(u"abcabc"), N(2), Is(N(2))},
      {"case counts", T(u"B"), T(u"abc"), M, kValueError},
      {"no wildcards", T(u"a?c"), T(u"abc"), M, kValueError},
      {"a literal question mark", T(u"?"), T(u"a?c"), M, Is(N(2))},
      {"not found", T(u"x"), T(u"abc"), M, kValueError},
      {"empty find text at the start", T(u""), T(u"abc"), M, Is(N(1))},
      {"empty find text at start_num", T(u""), T(u"abc"), N(3), Is(N(3))},
      {"start beyond the text", T(u"b"), T(u"abc"), N(5), kValueError},
      {"start one past the end", T(u""), T(u"abc"), N(4), kValueError},
      {"start 0", T(u"a"), T(u"abc"), N(0), kValueError},
      {"start -1", T(u"a"), T(u"abc"), N(-1), kValueError},
      {"empty within text", T(u""), T(u""), M, kValueError},
      {"start truncated: 2.9 is 2", T(u"b"), T(u"abc"), N(2.9), Is(N(2))},
      {"start truncated: 0.9 is 0", T(u"a"), T(u"abc"), N(0.9), kValueError},
      {"start as text", T(u"c"), T(u"abcabc"), T(u" 4 "), Is(N(6))},
      {"start as non-number text", T(u"c"), T(u"abc"), T(u"two"), kValueError},
      {"start TRUE is 1", T(u"a"), T(u"abc"), B(true), Is(N(1))},
      {"start FALSE is 0", T(u"a"), T(u"abc"), B(false), kValueError},
      {"start a blank cell is 0", T(u"a"), T(u"abc"), kEmpty, kValueError},
      {"start huge", T(u"a"), T(u"abc"), N(1e300), kValueError},
      {"start infinite", T(u"a"), T(u"abc"), N(1.0 / 0.0), kValueError},
      {"start an error value", T(u"a"), T(u"abc"), WorksheetValue::Error(host_errors::kNA), ErrorOf(host_errors::kNA)},
      {"a number is searched in its text", T(u"2"), N(1231), M, Is(N(2))},
      {"a number as find text", N(31), N(1231), M, Is(N(3))},
      {"booleans read as TRUE and FALSE", T(u"RU"), B(true), M, Is(N(2))},
      {"a one-cell range", Cell(T(u"c")), Cell(T(u"abc")), Cell(N(2)), Is(N(3))},
      {"a blank cell reads as empty text", Cell(kEmpty), T(u"abc"), M, Is(N(1))},
      {"several cells", T(u"a"), TwoCells(), M, kValueError},
      {"an array", T(u"a"), WorksheetValue::Array(ArrayValue::OneDimensional({T(u"a")})), M, kValueError},
      {"an error value as within text", T(u"a"), WorksheetValue::Error(host_errors::kDiv0), M,
       ErrorOf(host_errors::kDiv0)},
      {"a missing find text", M, T(u"abc"), M, kValueError},
      {"code units, not characters", T(u"\xDE00"), T(u"x\xD83D\xDE00"), M, Is(N(3))},
  };
  BuiltinHost host;
  for (const FindCase& c : cases) {
    // ExpectAnswer reports its own lines on failure, so this label is what tells which row failed.
    SCOPED_TRACE(c.formula);
    ExpectAnswer(host.Find(c.find, c.within, c.start), c.answer);
  }
}

// The answer is the first start from which the whole pattern can match, not the place of the
// shortest match: "b*c" in "bxbc" answers 1, because the star can span "xb". A leading star
// matches from the start position itself, so "*c" in "abc" from 2 answers 2. In "?b*~?" on
// "xxabyy?" the first mark takes the "a", the star takes "yy" and the escaped mark takes the real
// "?", which gives 3.
TEST(BuiltinHost, Search) {
  const FindCase cases[] = {
      {"SEARCH(\"B\",\"abc\")", T(u"B"), T(u"abc"), M, Is(N(2))},
      {"case ignored both ways", T(u"abc"), T(u"xABC"), M, Is(N(2))},
      {"? is one character", T(u"a?c"), T(u"abcaxc"), M, Is(N(1))},
      {"? after start", T(u"a?c"), T(u"abcaxc"), N(2), Is(N(4))},
      {"? needs a character", T(u"c?"), T(u"abc"), M, kValueError},
      {"* any run", T(u"a*c"), T(u"xxabbbc"), M, Is(N(3))},
      {"* may be empty", T(u"a*c"), T(u"ac"), M, Is(N(1))},
      {"leading * matches at the start", T(u"*c"), T(u"abc"), M, Is(N(1))},
      {"leading * honours start", T(u"*c"), T(u"abc"), N(2), Is(N(2))},
      {"leading * still needs the rest", T(u"*d"), T(u"abc"), M, kValueError},
      {"trailing *", T(u"b*"), T(u"abc"), M, Is(N(2))},
      {"only a star", T(u"*"), T(u"abc"), N(3), Is(N(3))},
      {"segments in order", T(u"a*b*c"), T(u"cbacb"), M, kValueError},
      {"the first start that can match", T(u"a*z"), T(u"a a z"), M, Is(N(1))},
      {"first segment found only where the rest follows", T(u"b*c"), T(u"bxbc"), M, Is(N(1))},
      {"~? is a literal ?", T(u"~?"), T(u"a?b"), M, Is(N(2))},
      {"~? not any character", T(u"~?"), T(u"abc"), M, kValueError},
      {"~* is a literal *", T(u"a~*"), T(u"ab a*"), M, Is(N(4))},
      {"~~ is a literal ~", T(u"~~"), T(u"a~b"), M, Is(N(2))},
      {"~ before another character takes it literally", T(u"~b"), T(u"abc"), M, Is(N(2))},
      {"a ~ at the end is literal", T(u"b~"), T(u"ab~"), M, Is(N(2))},
      {"? and * inside one pattern", T(u"?b*~?"), T(u"xxabyy?"), M, Is(N(3))},
      {"empty find text found at start_num", T(u""), T(u"abc"), N(2), Is(N(2))},
      {"start beyond the text", T(u"a"), T(u"abc"), N(4), kValueError},
      {"start as text", T(u"a"), T(u"abca"), T(u"2"), Is(N(4))},
      {"not found", T(u"x*"), T(u"abc"), M, kValueError},
      {"a number", T(u"3?"), N(1231), M, Is(N(3))},
  };
  // One host serves the whole table, so each row also meets the pattern kept from the row before
  // it and must not be answered with it.
  BuiltinHost host;
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.formula);
    // The second call reuses the pattern that the first compiled.
    ExpectAnswer(host.Search(c.find, c.within, c.start), c.answer);
    ExpectAnswer(host.Search(c.find, c.within, c.start), c.answer);
  }
}

// The pattern kept from the last call is not reused under a locale that upper-cases
// another way.
TEST(BuiltinHost, SearchCompilesAgainInAnotherLocale) {
  auto utf8 = UserLocale::Named("C.UTF-8"), ascii = UserLocale::Named("C");
  if (!utf8 || !ascii) GTEST_SKIP() << "C.UTF-8 or C is not installed";
  // The test needs two locales that disagree on this letter. If both mapped it alike, the same
  // answer would be right under each, and a stale pattern could not be told from a new one.
  if (utf8->ToUpper(u'\u00e9') == ascii->ToUpper(u'\u00e9')) GTEST_SKIP() << "the two map case alike";
  BuiltinHost host;
  {
    // The inner braces end this override before the next one begins, while the host, and with it
    // the kept pattern, lives on across both.
    ScopedLocaleOverride in_place(utf8);
    ExpectAnswer(host.Search(T(u"\u00e9t\u00e9"), T(u"\u00c9T\u00c9"), M), Is(N(1)));
  }
  ScopedLocaleOverride in_place(ascii);
  // The arguments are the same as above, so only the locale can change the answer. The pattern
  // compiled under the first locale would still find the text at 1.
  ExpectAnswer(host.Search(T(u"\u00e9t\u00e9"), T(u"\u00c9T\u00c9"), M), kValueError);
}

TEST(BuiltinHost, SearchIgnoresCaseByTheUserLocale) {
  auto locale = UserLocale::Named("C.UTF-8");
  if (!locale) GTEST_SKIP() << "C.UTF-8 is not installed";
  ScopedLocaleOverride in_place(locale);
  BuiltinHost host;
  // The match begins after "un ", at unit 4. Find gets the same arguments below and must fail,
  // since it counts case in any locale.
  ExpectAnswer(host.Search(T(u"\u00C9T\u00C9"), T(u"un \u00E9t\u00E9"), M), Is(N(4)));
  ExpectAnswer(host.Find(T(u"\u00C9T\u00C9"), T(u"un \u00E9t\u00E9"), M), kValueError);
}

// A find text without wildcards is searched as its upper-cased text, not compiled: the
// answers agree with the compiled pattern's at every start, with find texts that change
// call by call between plain ones and ones with wildcards (each replacing the kept one).
TEST(BuiltinHost, SearchOfAPlainTextAgreesWithTheCompiledPattern) {
  // "son" stands both first and last, so when the outer loop moves to the next text, the kept find
  // text meets a new within text without a change of pattern in between.
  const std::u16string finds[] = {u"son", u"S", u"", u"jöns", u"s?n", u"NN", u"~s", u"n*n", u"Olof J", u"x",
                                  u"\U0001D11E", u"son"};
  const std::u16string withins[] = {u"Olof Jönsson", u"Anna Nordmann SON", u"s", u"a \U0001D11E b"};
  BuiltinHost host;
  for (const std::u16string& within : withins) {
    for (const std::u16string& find : finds) {
      const WildcardPattern pattern = WildcardPattern::Compile(find, /*ignore_case=*/true);
      // Stops at the text's length because a start beyond it is refused whatever the find text,
      // which would say nothing about the two ways of searching.
      for (std::size_t start = 1; start <= within.size(); ++start) {
        SCOPED_TRACE(Utf16ToUtf8(find) + " in " + Utf16ToUtf8(within) + " from " + std::to_string(start));
        // The pattern counts from 0 and the host from 1, hence the - 1 here and the + 1 below. For
        // "s?n" in "Anna Nordmann SON" the pattern finds index 14, so Search must answer 15 from
        // every start up to 15 and the value error from 16 on.
        const std::size_t found = pattern.FindFirst(UpperText(within), start - 1);
        ExpectAnswer(host.Search(T(find), T(within), N(static_cast<double>(start))),
                     found == WildcardPattern::npos ? kValueError : Is(N(static_cast<double>(found + 1))));
      }
    }
  }
}

// HasWildcards against a test of every unit: texts of every length up to three blocks,
// with each wildcard at every place (the blocks, their overlap, the short tail) or none,
// and units that are close to them.
TEST(BuiltinHost, HasWildcardsSeesEveryPlace) {
  for (std::size_t size = 0; size <= 24; ++size) {
    const std::u16string plain(size, u'>');  // '>' is '?' + 1
    EXPECT_FALSE(HasWildcards(plain)) << size;
    for (const char16_t wildcard : {u'?', u'*', u'~'}) {
      for (std::size_t at = 0; at < size; ++at) {
        std::u16string text = plain;
        text[at] = wildcard;
        EXPECT_TRUE(HasWildcards(text)) << size << " " << at;
        // The view ends right before the wildcard, which is still there in memory. A block read
        // that ran past the view's end would see it and wrongly answer true.
        EXPECT_FALSE(HasWildcards(std::u16string_view(text).substr(0, at))) << size << " " << at;
      }
    }
  }
  // The first three units are neighbours of wildcards: '+' is '*' + 1, '}' is '~' - 1, and ')' is
  // '*' - 1. Only the '?' at index 3 makes the answer true.
  EXPECT_TRUE(HasWildcards(u"+)}?\u2a00\U0001D11E abc"));
  // U+2A3F is made of the bytes 0x2A and 0x3F, the codes of '*' and '?'. A comparison by bytes
  // instead of by whole 16-bit units would take it for a wildcard.
  EXPECT_FALSE(HasWildcards(u"+)}\u2a00\u2a3f\U0001D11E abcdefgh"));  // no unit that is only like one
}

// A Number read inline as a position against the way every other value is read: the same
// whole number, or the same refusal, near zero, at halves, at the clamp and beyond it.
TEST(BuiltinHost, APositionReadInlineIsThePositionReadInFull) {
  // Halves next to 1e15 are still exact in a double, so the values on either side of that bound
  // are truly distinct inputs and not rounded onto it.
  const double numbers[] = {0.0, -0.0, 0.5, -0.5, 2.9, -2.9, 7, 123456789012.75, 1e15 - 1, 1e15 - 0.5, 1e15,
                            1e15 + 0.5, 2e15, -1e15 + 1, -1e15, -1e15 - 0.5, 1e300, -1e300, 4.9e-324,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (const double number : numbers) {
    SCOPED_TRACE(number);
    const Outcome<int64_t> inline_read = SpreadsheetWholeNumber(N(number));
    const Outcome<int64_t> full_read = SpreadsheetWholeNumberConverted(N(number));
    // Once the two agree on success, the test of `full_read` below is enough to know which half of
    // both outcomes may be read.
    ASSERT_EQ(inline_read.ok(), full_read.ok());
    if (full_read.ok()) {
      EXPECT_EQ(*inline_read, *full_read);
    } else {
      EXPECT_EQ(inline_read.failure().host_error, full_read.failure().host_error);
    }
  }
}

// A pattern full of stars on a long text that almost matches: a backtracking matcher
// takes exponential time here; this one answers at once.
TEST(BuiltinHost, SearchWithManyStarsDoesNotBlowUp) {
  BuiltinHost host;
  // Gives "a*" 200 times and then "b": each star can end at very many places, and all those
  // choices fail when the text has no "b".
  std::u16string pattern;
  for (int i = 0; i < 200; ++i) pattern += u"a*";
  pattern += u"b";
  const std::u16string within(200000, u'a');
  ExpectAnswer(host.Search(T(pattern), T(within), M), kValueError);
  // With a "b" at the end the pattern matches from the very first unit, so the answer is 1. This
  // shows that the quick refusal above does not come from giving up on long input.
  ExpectAnswer(host.Search(T(pattern), T(within + u"b"), M), Is(N(1)));
}

// `start` and `count` are worksheet values, not integers, so that rows can pass text, booleans,
// fractions and a missing argument through the host's own conversion.
struct ReplaceCase {
  const char* formula;
  WorksheetValue old_text, start, count, new_text;
  Answer answer;
};

// The result is the text before the start, the new text, then what follows the removed units:
// "abcdef" with 2 and 3 keeps "a", drops "bcd" and keeps "ef". Unlike in Find, a start beyond the
// end is no error but appends, and a count that runs past the end stops there. Truncation goes
// toward zero and comes before the sign check, so a count of -0.5 is a valid 0 while -1 is
// refused.
TEST(BuiltinHost, Replace) {
  const ReplaceCase cases[] = {
      {"REPLACE(\"abcdef\",2,3,\"XY\")", T(u"abcdef"), N(2), N(3), T(u"XY"), Is(T(u"aXYef"))},
      {"count 0 inserts", T(u"abc"), N(2), N(0), T(u"X"), Is(T(u"aXbc"))},
      {"count beyond the end", T(u"abc"), N(2), N(10), T(u"X"), Is(T(u"aX"))},
      {"start one past the end appends", T(u"abc"), N(4), N(1), T(u"X"), Is(T(u"abcX"))},
      {"start beyond the end appends", T(u"abc"), N(5), N(1), T(u"X"), Is(T(u"abcX"))},
      {"start huge appends", T(u"abc"), N(1e20), N(1e20), T(u"X"), Is(T(u"abcX"))},
      {"empty new text deletes", T(u"abc"), N(1), N(1), T(u""), Is(T(u"bc"))},
      {"empty old text", T(u""), N(1), N(1), T(u"X"), Is(T(u"X"))},
      {"start 0", T(u"abc"), N(0), N(1), T(u"X"), kValueError},
      {"negative count", T(u"abc"), N(1), N(-1), T(u"X"), kValueError},
      {"count -0.5 truncates to 0", T(u"abc"), N(1), N(-0.5), T(u"X"), Is(T(u"Xabc"))},
      {"truncated numbers", T(u"abcdef"), N(2.9), N(1.9), T(u"X"), Is(T(u"aXcdef"))},
      {"numbers as text", T(u"abcdef"), T(u"2"), T(u"3"), T(u"X"), Is(T(u"aXef"))},
      {"non-number text", T(u"abc"), T(u"x"), N(1), T(u"X"), kValueError},
      {"TRUE as 1", T(u"abc"), B(true), B(true), T(u"X"), Is(T(u"Xbc"))},
      {"a missing count", T(u"abc"), N(1), M, T(u"X"), kValueError},
      {"a number as old text", N(12345), N(2), N(2), N(0), Is(T(u"1045"))},
      {"an error value", T(u"abc"), N(1), N(1), WorksheetValue::Error(host_errors::kRef), ErrorOf(host_errors::kRef)},
  };
  BuiltinHost host;
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.formula);
    ExpectAnswer(host.Replace(c.old_text, c.start, c.count, c.new_text), c.answer);
  }
}

// `instance` picks one occurrence, counted from 1. Left missing, it replaces every occurrence.
struct SubstituteCase {
  const char* formula;
  WorksheetValue text, old_text, new_text, instance;
  Answer answer;
};

// Occurrences are counted from left to right, each search going on after the end of the last
// match. In "aaaa" the second "aa" is therefore at unit 3 and the result is "aaX"; counting
// overlaps would give "aXa". An instance number that is too high leaves the text as it was, but
// one below 1 is an error even when the old text does not occur.
TEST(BuiltinHost, Substitute) {
  const SubstituteCase cases[] = {
      {"SUBSTITUTE(\"a-b-c\",\"-\",\"+\")", T(u"a-b-c"), T(u"-"), T(u"+"), M, Is(T(u"a+b+c"))},
      {"the second instance", T(u"a-b-c"), T(u"-"), T(u"+"), N(2), Is(T(u"a-b+c"))},
      {"an instance that is not there", T(u"a-b-c"), T(u"-"), T(u"+"), N(3), Is(T(u"a-b-c"))},
      {"occurrences do not overlap", T(u"aaa"), T(u"aa"), T(u"X"), M, Is(T(u"Xa"))},
      {"the second of non-overlapping occurrences", T(u"aaaa"), T(u"aa"), T(u"X"), N(2), Is(T(u"aaX"))},
      {"case counts", T(u"aAa"), T(u"a"), T(u"x"), M, Is(T(u"xAx"))},
      {"no wildcards", T(u"a?c"), T(u"?"), T(u"b"), M, Is(T(u"abc"))},
      {"empty old text leaves the text", T(u"abc"), T(u""), T(u"X"), M, Is(T(u"abc"))},
      {"empty new text deletes", T(u"a-b-c"), T(u"-"), T(u""), M, Is(T(u"abc"))},
      {"replacement longer than the old text", T(u"abab"), T(u"ab"), T(u"xyz"), N(1), Is(T(u"xyzab"))},
      {"the replacement is not searched again", T(u"aa"), T(u"a"), T(u"aa"), M, Is(T(u"aaaa"))},
      {"instance 0", T(u"abc"), T(u"b"), T(u"X"), N(0), kValueError},
      {"instance truncated: 1.9 is 1", T(u"bb"), T(u"b"), T(u"X"), N(1.9), Is(T(u"Xb"))},
      {"instance as text", T(u"bb"), T(u"b"), T(u"X"), T(u"2"), Is(T(u"bX"))},
      {"instance non-number text", T(u"bb"), T(u"b"), T(u"X"), T(u"second"), kValueError},
      {"instance checked even without an occurrence", T(u"abc"), T(u"x"), T(u"X"), N(-1), kValueError},
      {"a number as text", N(1231), T(u"1"), T(u"x"), M, Is(T(u"x23x"))},
      {"an error value", WorksheetValue::Error(host_errors::kNum), T(u"a"), T(u"b"), M, ErrorOf(host_errors::kNum)},
  };
  BuiltinHost host;
  for (const SubstituteCase& c : cases) {
    SCOPED_TRACE(c.formula);
    ExpectAnswer(host.Substitute(c.text, c.old_text, c.new_text, c.instance), c.answer);
  }
}

TEST(BuiltinHost, IsTheProcessRegistrysHost) {
  auto host = HostRegistry::Process().Create("Excel.Application");
  // Has to hold before the dereference below, which goes through the outcome first and then
  // through the host pointer inside it.
  ASSERT_TRUE(host.ok());
  ExpectAnswer((*host)->Find(T(u"c"), T(u"abc"), M), Is(N(3)));
}

}  // namespace
}  // namespace lorvane::platform
