#include "platform/regex_service.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "component/values/utf.h"
#include "platform/compiled_regex.h"

namespace lorvane::platform {
namespace {

using Spans = std::vector<std::pair<int32_t, int32_t>>;  // (FirstIndex, Length) per match

Spans ToSpans(const std::vector<RegexMatch>& matches) {
  Spans spans;
  for (const RegexMatch& match : matches) spans.emplace_back(match.first_index, match.length);
  return spans;
}

// Execute as the callers use it, after Test; a failure shows as its description.
std::pair<Spans, std::u16string> Find(std::u16string_view pattern, std::u16string_view text, bool global,
                                      bool ignore_case = false) {
  RegexService regex;
  regex.SetIgnoreCase(ignore_case);
  regex.SetPattern(pattern);
  regex.SetGlobal(global);
  auto found = regex.Test(text);
  if (!found.ok()) return {{}, found.failure().description};
  auto matches = regex.Execute(text);
  if (!matches.ok()) return {{}, matches.failure().description};
  EXPECT_EQ(*found, !matches->empty());
  return {ToSpans(*matches), u""};
}

std::u16string Replace(std::u16string_view pattern, std::u16string_view text, std::u16string_view replacement,
                       bool global, bool call_test = true) {
  RegexService regex;
  regex.SetPattern(pattern);
  regex.SetGlobal(global);
  if (call_test) {
    auto found = regex.Test(text);
    if (!found.ok()) return u"failure: " + found.failure().description;
  }
  auto changed = regex.Replace(text, replacement);
  return changed.ok() ? *changed : u"failure: " + changed.failure().description;
}

struct FindCase {
  std::u16string_view pattern;
  std::u16string_view text;
  bool global;
  bool ignore_case;
  Spans expected;
};

const FindCase kFindCases[] = {
    // Lookaheads decide which occurrences count, not where they end.
    {u"a(?=b)", u"ab ac ab", true, false, {{0, 1}, {6, 1}}},
    {u"a(?!b)", u"ab ac", true, false, {{3, 1}}},
    {u"a(?=b)(?!bc)", u"abc abd", true, false, {{4, 1}}},
    {u"a(?=b)|c.*?d", u"xab cxxd cd", true, false, {{1, 1}, {4, 4}, {9, 2}}},
    // Lazy and greedy quantifiers, and the braces the criteria language keeps.
    {u"a.*?c", u"abcbc", true, false, {{0, 3}}},
    {u"a.*c", u"abcbc", true, false, {{0, 5}}},
    {u"a.*?", u"aaa", true, false, {{0, 1}, {1, 1}, {2, 1}}},
    {u"( {1,}|\t{1,})", u"a  b\t\tc \td", true, false, {{1, 2}, {4, 2}, {7, 1}, {8, 1}}},
    {u"b+", u"abbcb", false, false, {{1, 2}}},
    {u"b+", u"abbcb", true, false, {{1, 2}, {4, 1}}},
    // Empty matches: after one, the search goes on one code unit further.
    {u".*?", u"abc", true, false, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {u"a*", u"baa", true, false, {{0, 0}, {1, 2}, {3, 0}}},
    {u"", u"ab", true, false, {{0, 0}, {1, 0}, {2, 0}}},
    {u"x*", u"", true, false, {{0, 0}}},
    {u"\\b", u"ab cd", true, false, {{0, 0}, {2, 0}, {3, 0}, {5, 0}}},
    {u".*?", u"", false, false, {{0, 0}}},
    // Escapes the criteria language produces, and JavaScript's syntax.
    {u"1\\.5|\\$2|a\\+b|\\*|\\^", u"1.5 15 $2 a+b * ^", true, false, {{0, 3}, {7, 2}, {10, 3}, {14, 1}, {16, 1}}},
    {u"\\u0041\\x42", u"xAB", true, false, {{1, 2}}},
    {u"a$", u"a\n", true, false, {}},
    {u"^a", u"\na", true, false, {}},
    {u"a.b", u"a\nb a\rb", true, false, {{4, 3}}},
    {u"(a)?b\\1c", u"bc", true, false, {{0, 2}}},
    {u"a[]", u"a[]", true, false, {}},
    {u"a[^]b", u"a\nb", true, false, {{0, 3}}},
    // Positions count UTF-16 code units: a pair is two, a lone surrogate one.
    {u"x", u"\u00e9\U0001F600x", true, false, {{3, 1}}},
    {u".", u"a\U0001F600", true, false, {{0, 1}, {1, 1}, {2, 1}}},
    {u"\\uD83D", u"a\xD83D" u"b\U0001F600", true, false, {{1, 1}, {3, 1}}},
    {u"[\\uDC00-\\uDFFF]", u"\xDE00z\U0001F600", true, false, {{0, 1}, {3, 1}}},
    {u"b", u"\xDC00\xD800" u"b", true, false, {{2, 1}}},
    // IgnoreCase, beyond ASCII too.
    {u"b+", u"aBbcB", true, true, {{1, 2}, {4, 1}}},
    {u"b+", u"aBbcB", true, false, {{2, 1}}},
    {u"m\u00fcller", u"M\u00dcLLER", true, true, {{0, 6}}},
    {u"\u03c3", u"\u03a3\u03c2", true, true, {{0, 1}, {1, 1}}},
    {u"[a-z]+", u"ABC", true, true, {{0, 3}}},
};

TEST(RegexService, ExecuteFindsLeftmostNonOverlappingMatches) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.pattern) + " on " + Utf16ToUtf8(c.text));
    auto [spans, failure] = Find(c.pattern, c.text, c.global, c.ignore_case);
    EXPECT_EQ(failure, u"");
    EXPECT_EQ(spans, c.expected);
  }
}

TEST(RegexService, ExecuteWithoutTestGivesTheSameMatches) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.pattern) + " on " + Utf16ToUtf8(c.text));
    RegexService regex;
    regex.SetIgnoreCase(c.ignore_case);
    regex.SetPattern(c.pattern);
    regex.SetGlobal(c.global);
    auto matches = regex.Execute(c.text);
    ASSERT_TRUE(matches.ok());
    EXPECT_EQ(ToSpans(*matches), c.expected);
  }
}

TEST(RegexService, ReplaceReadsJavaScriptTokens) {
  const struct {
    std::u16string_view pattern, text, replacement;
    bool global;
    std::u16string_view expected;
  } cases[] = {
      {u".*?", u"abc", u"-", true, u"-a-b-c-"},
      {u".*?", u"abc", u"-", false, u"-abc"},
      {u"x*", u"ab", u"<$&>", true, u"<>a<>b<>"},
      {u"b+", u"abbcb", u"X", false, u"aXcb"},
      {u"b+", u"abbcb", u"X", true, u"aXcX"},
      {u"b+", u"abbcb", u"", true, u"ac"},
      {u"-", u"a-b-c", u"+", false, u"a+b-c"},
      {u"z", u"abc", u"X", true, u"abc"},
      // Group 1 is set, group 2 is not, there is no group 3.
      {u"(b)(c)?", u"abd", u"$$", true, u"a$d"},
      {u"(b)(c)?", u"abd", u"$&", true, u"abd"},
      {u"(b)(c)?", u"abd", u"$`", true, u"aad"},
      {u"(b)(c)?", u"abd", u"$'", true, u"add"},
      {u"(b)(c)?", u"abd", u"[$1]", true, u"a[b]d"},
      {u"(b)(c)?", u"abd", u"[$2]", true, u"a[]d"},
      {u"(b)(c)?", u"abd", u"[$3]", true, u"a[$3]d"},
      {u"(b)(c)?", u"abd", u"[$0]", true, u"a[$0]d"},
      {u"(b)(c)?", u"abd", u"[$00]", true, u"a[$00]d"},
      {u"(b)(c)?", u"abd", u"[$01]", true, u"a[b]d"},
      {u"(b)(c)?", u"abd", u"[$10]", true, u"a[b0]d"},
      {u"(b)(c)?", u"abd", u"[$x$]", true, u"a[$x$]d"},
      {u"(b)(c)?", u"abd", u"$", true, u"a$d"},
      {u"(b)(c)?", u"abd", u"$$1", true, u"a$1d"},
      {u"(b)(c)?", u"abd", u"$<n>", true, u"a$<n>d"},
      {u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", u"abcdefghijk", u"$11-$10-$1-$12", true, u"k-j-a-a2"},
      {u"(?<x>b)", u"abc", u"[$<x>|$<y>|$<x]", true, u"a[b||$<x]c"},
      {u"b", u"abcb", u"[$`|$']", true, u"a[a|cb]c[abc|]"},
      {u"\U0001F600", u"x\U0001F600y", u"\u00e9$&\xD800", true, u"x\u00e9\U0001F600\xD800y"},
      {u"(a)|b", u"ab", u"[$1]", true, u"[a][]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.pattern) + " / " + Utf16ToUtf8(c.replacement) + (c.global ? " global" : ""));
    EXPECT_EQ(Replace(c.pattern, c.text, c.replacement, c.global), c.expected);
    EXPECT_EQ(Replace(c.pattern, c.text, c.replacement, c.global, /*call_test=*/false), c.expected);
  }
}

// Replacements whose room is made for their exact length (their bound, the text's size
// for each piece taken from it, is far above it) and for their bound, against the text
// put together by hand.
TEST(RegexService, ReplacementsOfLongTextsAreWrittenWhole) {
  const std::u16string as(300, u'a'), cs(5, u'c');
  const std::u16string text = as + u"b" + cs;
  const struct {
    std::u16string_view pattern, text, replacement;
    bool global;
    std::u16string expected;
  } cases[] = {
      {u"b", text, u"[$`|$&|$']", false, as + u"[" + as + u"|b|" + cs + u"]" + cs},
      {u"(a)(a)", as, u"$2$1$&", true, std::u16string(600, u'a')},
      {u"a", as, u"$`", false, std::u16string(u"") + as.substr(1)},
      {u"c", text, u"<$'>", true, as + u"b<cccc><ccc><cc><c><>"},
      {u"x*", u"ab", u"$'$'", true, u"abab" u"a" u"bb" u"b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.pattern) + " / " + Utf16ToUtf8(c.replacement));
    EXPECT_EQ(Replace(c.pattern, c.text, c.replacement, c.global), c.expected);
  }
}

TEST(RegexService, BadPatternFailsAtTest) {
  for (std::u16string_view pattern : {u"(", u"a)", u"[a", u"*a", u"a{2,1}", u"\\", u"(?<n>a)(?<n>b)", u"(*UTF)a"}) {
    SCOPED_TRACE(Utf16ToUtf8(pattern));
    RegexService regex;
    regex.SetPattern(pattern);
    auto found = regex.Test(u"abc");
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.failure().code, FailureCode::kRegexError);
    EXPECT_NE(found.failure().description.find(u"at offset"), std::u16string::npos);
    // The callers stop at Test, but the other calls fail the same way.
    EXPECT_EQ(regex.Execute(u"abc").failure().code, FailureCode::kRegexError);
    EXPECT_EQ(regex.Replace(u"abc", u"x").failure().code, FailureCode::kRegexError);
  }
  RegexService regex;
  regex.SetPattern(u"(ab");
  EXPECT_EQ(Utf16ToUtf8(regex.Test(u"ab").failure().description),
            "Invalid regular expression: missing closing parenthesis at offset 3");
}

std::u16string Runaway(int as) { return std::u16string(static_cast<std::size_t>(as), u'a') + u"b"; }

TEST(RegexService, RunawayPatternEndsAsBudgetFailure) {
  RegexService regex;
  regex.SetPattern(u"(a+)+$");
  regex.SetGlobal(true);
  auto found = regex.Test(Runaway(30));
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.failure().code, FailureCode::kBudgetExceeded);
  EXPECT_EQ(regex.Execute(Runaway(30)).failure().code, FailureCode::kBudgetExceeded);
  EXPECT_EQ(regex.Replace(Runaway(30), u"x").failure().code, FailureCode::kBudgetExceeded);
  // The same pattern, once JIT-compiled by a long text, still ends the same way.
  EXPECT_TRUE(regex.Test(std::u16string(5000, u'a')).value());
  EXPECT_EQ(regex.Test(Runaway(30)).failure().code, FailureCode::kBudgetExceeded);
}

TEST(RegexService, ManyRunsJustUnderTheLimitEndAsBudgetFailure) {
  // Every start position stays under the match limit, but there are thousands of them:
  // unchecked, this search takes about ten seconds (and minutes with longer runs).
  std::u16string text;
  while (text.size() < 30000) text += Runaway(16).substr(0, 16) + u"-";
  RegexService regex;
  regex.SetPattern(u"(a+)+$");
  auto found = regex.Test(text + u"b");
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.failure().code, FailureCode::kBudgetExceeded);
}

// The results of a set of searches, as the calling thread's cache leaves them.
std::vector<std::pair<Spans, std::u16string>> SearchAll(const std::vector<std::u16string>& texts) {
  std::vector<std::pair<Spans, std::u16string>> results;
  for (const FindCase& c : kFindCases) results.push_back(Find(c.pattern, c.text, c.global, c.ignore_case));
  for (const std::u16string& text : texts) results.push_back(Find(u"(a+)+$", text, true));
  return results;
}

TEST(RegexCache, CompiledAndJitPatternsGiveTheSameResultsAsFreshOnes) {
  // Near the match limit, where the interpreter and the JIT count differently.
  std::vector<std::u16string> runaways;
  for (int as = 14; as <= 24; ++as) runaways.push_back(Runaway(as));
  // Long enough to be searched in chunks of start positions, with runs that only the
  // second JIT engine or the interpreter finish, and a match after them.
  const std::u16string bs(3000, u'b');
  runaways.push_back(bs + Runaway(15));
  runaways.push_back(bs + Runaway(15) + std::u16string(15, u'a'));

  std::vector<std::pair<Spans, std::u16string>> fresh;
  std::thread([&] { fresh = SearchAll(runaways); }).join();  // a new thread has an empty cache
  EXPECT_EQ(fresh.back().first, (Spans{{3016, 15}}));

  // Warm every pattern up until it is JIT-compiled, then search again.
  const std::u16string long_text(4096, u'a');
  for (int round = 0; round < 2; ++round) {
    for (const FindCase& c : kFindCases) Find(c.pattern, long_text, true, c.ignore_case);
    Find(u"(a+)+$", long_text, true);
  }
  EXPECT_TRUE(CompiledRegex::Cached(u"(a+)+$", false)->jit_compiled());
  EXPECT_EQ(SearchAll(runaways), fresh);
}

TEST(RegexCache, NothingCarriesOverBetweenObjects) {
  // The same pattern with and without IgnoreCase are two entries.
  EXPECT_EQ(Find(u"b", u"B", true, true).first, (Spans{{0, 1}}));
  EXPECT_EQ(Find(u"b", u"B", true, false).first, Spans{});
  // More patterns than the cache holds, twice round.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 40; ++i) {
      std::u16string pattern = u"x{" + Utf8ToUtf16(std::to_string(i)) + u"}";
      std::u16string text(static_cast<std::size_t>(i), u'x');
      EXPECT_EQ(Find(pattern, text, false).first, (Spans{{0, i}}));
    }
  }
  // Patterns of every kind giving way to one another in the same places: literals, with
  // case ignored or not, runs of a unit (none with a group: "$1" stays as written),
  // patterns with groups, names, bad ones.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 40; ++i) {
      const std::u16string n = Utf8ToUtf16(std::to_string(i));
      const std::u16string text = u"ab" + n + u"AB" + n + u"  ";
      RegexService regex;
      regex.SetGlobal(true);
      regex.SetIgnoreCase(i % 5 == 1);
      switch (i % 5) {
        case 0: regex.SetPattern(u"b" + n); break;
        case 1: regex.SetPattern(u"B" + n); break;
        case 2: regex.SetPattern(u" +"); break;
        case 3: regex.SetPattern(u"(?<d>" + n + u")(A)?"); break;
        default: regex.SetPattern(u"(" + n); break;
      }
      const std::u16string expected[] = {
          u"a[b" + n + u"|$1]AB" + n + u"  ",
          u"a[b" + n + u"|$1]A[B" + n + u"|$1]  ",
          u"ab" + n + u"AB" + n + u"[  |$1]",
          u"ab[" + n + u"A|" + n + u"|A]B[" + n + u"|" + n + u"|]  ",
      };
      SCOPED_TRACE(Utf16ToUtf8(text));
      const Outcome<std::u16string> changed = regex.Replace(text, i % 5 == 3 ? u"[$&|$<d>|$2]" : u"[$&|$1]");
      if (i % 5 == 4) {
        EXPECT_EQ(changed.failure().code, FailureCode::kRegexError);
      } else {
        ASSERT_TRUE(changed.ok());
        EXPECT_EQ(changed.value(), expected[i % 5]);
      }
    }
  }
  // Two objects on the same pattern at once do not disturb each other.
  RegexService first, second;
  first.SetPattern(u"(a)(b)?");
  second.SetPattern(u"(a)(b)?");
  first.SetGlobal(true);
  second.SetGlobal(true);
  ASSERT_TRUE(first.Test(u"ab a").value());
  ASSERT_TRUE(second.Test(u"a ab").value());
  EXPECT_EQ(first.Replace(u"ab a", u"[$2]").value(), u"[b] []");
  EXPECT_EQ(second.Replace(u"a ab", u"[$2]").value(), u"[] [b]");
}

TEST(RegexCache, KeptMatchOfTestServesOnlyItsOwnText) {
  RegexService regex;
  regex.SetPattern(u"b");
  regex.SetGlobal(true);
  std::u16string text = u"abcb";
  ASSERT_TRUE(regex.Test(text).value());
  text[1] = u'x';  // the same object, changed in place
  EXPECT_EQ(ToSpans(regex.Execute(text).value()), (Spans{{3, 1}}));
  EXPECT_EQ(ToSpans(regex.Execute(u"bb").value()), (Spans{{0, 1}, {1, 1}}));
  // A new pattern or letter case after Test is used.
  ASSERT_TRUE(regex.Test(u"abcb").value());
  regex.SetPattern(u"c");
  EXPECT_EQ(ToSpans(regex.Execute(u"abcb").value()), (Spans{{2, 1}}));
  ASSERT_FALSE(regex.Test(u"C").value());
  regex.SetIgnoreCase(true);
  EXPECT_EQ(ToSpans(regex.Execute(u"C").value()), (Spans{{0, 1}}));
}

}  // namespace
}  // namespace lorvane::platform
