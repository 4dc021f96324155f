// Plain patterns are found without PCRE2; every match must be where PCRE2 finds it. The
// same pattern written with non-capturing groups is not plain, so PCRE2 searches that one.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "component/values/utf.h"
#include "platform/compiled_regex.h"
#include "platform/plain_pattern.h"
#include "literal_agreement.h"

namespace lorvane::platform {
namespace {

TEST(LiteralSearch, TellsLiteralPatternsApart) {
  for (const char16_t* literal : {u"needle", u" ", u"a-b, c#d", u"\u00e9\u4e2d", u"x\U0001F600"})
    EXPECT_TRUE(IsLiteralPattern(literal)) << Utf16ToUtf8(literal);
  for (const char16_t* pattern : {u"", u"a.c", u"a*", u"\\d", u"(a)", u"[ab]", u"a{2}", u"^a", u"a$", u"a|b", u"a+", u"a?"})
    EXPECT_FALSE(IsLiteralPattern(pattern)) << Utf16ToUtf8(pattern);
}

TEST(LiteralSearch, UnescapesEscapedMetacharacters) {
  const struct {
    const char16_t* pattern;
    const char16_t* units;  // nullptr: not a literal
  } cases[] = {{u"S\\.A\\.", u"S.A."}, {u"\\$1\\+", u"$1+"}, {u"a\\\\b", u"a\\b"}, {u"\\(\\)", u"()"},
               {u"plain", u"plain"}, {u"", nullptr},         {u"a\\", nullptr},   {u"\\d", nullptr},
               {u"\\u0041", nullptr}, {u"a.b", nullptr},  {u"\\ ", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.pattern));
    std::u16string units = u"old";
    ASSERT_EQ(UnescapeLiteralPattern(c.pattern, units), c.units != nullptr);
    if (c.units != nullptr) EXPECT_EQ(units, c.units);
  }
}

// Every match listed (by the one pass of ForEachLiteral, of a literal of one unit and of
// longer ones) and the match found from every start, against PCRE2's.
TEST(LiteralSearch, FindsWhatPcre2Finds) {
  std::mt19937 rng(11);
  const std::u16string alphabet = {u'a', u'b', u' ', char16_t{0xD83D}, char16_t{0xDE00}};
  for (int trial = 0; trial < 4000; ++trial) {
    // Mostly short literals; every fifth one up to 40 units, planted in the text (whole,
    // or with its last unit changed) so that long ones are found and nearly found.
    std::u16string text(rng() % 100, u' '), literal(1 + rng() % (trial % 5 == 0 ? 40 : 4), u' ');
    for (char16_t& unit : text) unit = alphabet[rng() % alphabet.size()];
    for (char16_t& unit : literal) unit = alphabet[rng() % (trial % 2 == 0 ? 2 : alphabet.size())];
    if (trial % 5 == 0) {
      std::u16string planted = literal;
      if (rng() % 2 == 0) planted.back() = planted.back() == u'a' ? u'b' : u'a';
      text.insert(rng() % (text.size() + 1), planted);
    }
    const auto fast = CompiledRegex::Compile(literal, false);
    const auto pcre2 = CompiledRegex::Compile(u"(?:" + literal + u")", false);
    ASSERT_TRUE(fast->status().ok() && pcre2->status().ok());
    ExpectFindsAsPcre2(fast, pcre2, text);
  }
}

// A literal is taken without PCRE2 up to a length, and then looks to its callers as
// PCRE2's compile of it would: the same status, no group, no name.
TEST(LiteralSearch, LooksAsPcre2WouldMakeIt) {
  for (const std::u16string& literal :
       {std::u16string(u"a"), std::u16string(u"needle \xD83D"), std::u16string(4096, u'x'), std::u16string(4097, u'x'),
        std::u16string(40000, u'y')}) {
    SCOPED_TRACE(literal.size());
    const auto fast = CompiledRegex::Compile(literal, false);
    const auto pcre2 = CompiledRegex::Compile(u"(?:" + literal + u")", false);
    EXPECT_EQ(fast->status().ok(), pcre2->status().ok());
    if (!fast->status().ok()) continue;
    EXPECT_EQ(fast->group_count(), pcre2->group_count());
    EXPECT_EQ(fast->has_named_groups(), pcre2->has_named_groups());
    EXPECT_EQ(fast->GroupNumber(u"x"), 0u);
    CompiledRegex::Budget budget;
    const std::u16string text = u"z" + literal + u"z";
    ASSERT_TRUE(*fast->Find(text, 0, budget));
    EXPECT_EQ(fast->groups().size(), 2u);
    EXPECT_EQ(fast->groups()[0], 1u);
    EXPECT_EQ(fast->groups()[1], 1 + literal.size());
  }
}

// A pattern compiled into the place of another (a cache entry reused) is the pattern
// compiled anew, whatever kind each was: literal, runs, PCRE2's, refused, letter case
// ignored; the old one's kept first match is never found for it.
TEST(CompileInto, GivesWhatACompileGives) {
  const struct {
    const char16_t* pattern;
    bool ignore_case;
  } patterns[] = {{u"ab", false}, {u"(a+|b+)", false}, {u"a(b)?", false}, {u"ab", false}, {u"(", false},
                  {u"AB", true},  {u"b", false},        {u"(?<n>b)", false}, {u"a", false}};
  const std::u16string text = u"xaabbab AB b";
  std::shared_ptr<CompiledRegex> reused;
  uint64_t old_ticket = 0;
  for (const auto& p : patterns) {
    SCOPED_TRACE(Utf16ToUtf8(p.pattern));
    CompiledRegex::CompileInto(reused, p.pattern, p.ignore_case);
    const auto fresh = CompiledRegex::Compile(p.pattern, p.ignore_case);
    ASSERT_EQ(reused->status().ok(), fresh->status().ok());
    EXPECT_EQ(reused->pattern(), fresh->pattern());
    EXPECT_EQ(reused->ignore_case(), fresh->ignore_case());
    if (!fresh->status().ok()) {
      EXPECT_EQ(reused->status().failure().description, fresh->status().failure().description);
      continue;
    }
    EXPECT_EQ(reused->FirstMatchOf(old_ticket, text), nullptr);
    EXPECT_EQ(reused->group_count(), fresh->group_count());
    EXPECT_EQ(reused->GroupNumber(u"n"), fresh->GroupNumber(u"n"));
    const std::vector<RegexMatch> expected = AllMatches(fresh, text), found = AllMatches(reused, text);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].first_index, expected[k].first_index);
      EXPECT_EQ(found[k].length, expected[k].length);
    }
    CompiledRegex::Budget budget;
    ASSERT_TRUE(reused->KeepFirstMatch(text, budget).ok());
    old_ticket = reused->first_match_ticket();
  }
}

// A literal made from its units (LiteralInto), into a fresh slot or into the place of
// another pattern of any kind, against the compile of the escaped pattern of those units:
// the same pattern text, matches and groups, case kept or ignored, and no kept first
// match of the old one. Units that it does not take (none, too many, case ignored beyond
// ASCII) leave the slot as it was.
TEST(LiteralInto, GivesWhatTheCompileOfItsPatternGives) {
  const struct {
    std::u16string units;
    bool ignore_case;
    std::optional<std::u16string> escaped;  // nullopt: not taken
  } cases[] = {
      {u"Smith", false, u"Smith"},     {u"S.A.", false, u"S\\.A\\."},     {u"a*b?(c)", false, u"a\\*b\\?\\(c\\)"},
      {u"SoN", true, u"SoN"},          {u"k$", true, u"k\\$"},           {u"x\\y", false, u"x\\\\y"},
      {u"\U0001D11E", false, u"\U0001D11E"}, {u"\xD834", false, u"\xD834"}, {u"[a]{2}|^", true, u"\\[a\\]\\{2\\}\\|\\^"},
      {u"", false, std::nullopt},      {u"\u00e5sa", true, std::nullopt}, {u"\u0130", true, std::nullopt},
      {std::u16string(2048, u'a'), false, std::u16string(2048, u'a')},
      {std::u16string(2049, u'a'), false, std::nullopt},
  };
  const std::u16string text = u"Smith S.A. a*b?(c) son SON \u212aSON k$ K$ x\\y \U0001D11E\xD834 [a]{2}|^ [A]{2}|^";
  for (const bool reuse : {false, true}) {
    std::shared_ptr<CompiledRegex> slot;
    if (reuse) slot = CompiledRegex::Compile(u"(a)(?<n>b)", false);
    for (const auto& c : cases) {
      SCOPED_TRACE(Utf16ToUtf8(c.units.substr(0, 20)));
      const std::shared_ptr<CompiledRegex> before = slot;
      if (slot) {
        CompiledRegex::Budget budget;
        ASSERT_TRUE(slot->KeepFirstMatch(text, budget).ok());
      }
      const uint64_t old_ticket = slot ? slot->first_match_ticket() : 0;
      const std::u16string old_pattern = slot ? slot->pattern() : u"";
      const bool taken = CompiledRegex::LiteralInto(slot, c.units, c.ignore_case);
      ASSERT_EQ(taken, c.escaped.has_value());
      if (!taken) {
        EXPECT_EQ(slot, before);
        if (slot) EXPECT_EQ(slot->pattern(), old_pattern);
        continue;
      }
      const auto compiled = CompiledRegex::Compile(*c.escaped, c.ignore_case);
      ASSERT_TRUE(slot->status().ok() && compiled->status().ok());
      EXPECT_EQ(slot->FirstMatchOf(old_ticket, text), nullptr);
      EXPECT_EQ(slot->ignore_case(), c.ignore_case);
      EXPECT_EQ(slot->group_count(), compiled->group_count());
      EXPECT_EQ(slot->has_named_groups(), compiled->has_named_groups());
      ExpectFindsAsPcre2(slot, compiled, text);
      CompiledRegex::Budget budget;
      ASSERT_TRUE(slot->CountMatches(text, budget).ok());
      EXPECT_EQ(*slot->CountMatches(text, budget), AllMatches(compiled, text).size());
      EXPECT_EQ(slot->pattern(), *c.escaped);  // read last: written when first read
    }
  }
}

// CountMatches against the matches that CollectMatches lists, for the literals (one unit,
// counted by CountUnit, and longer), the runs and patterns that PCRE2 searches.
TEST(CountMatches, CountsWhatCollectMatchesLists) {
  std::mt19937 rng(13);
  const std::u16string alphabet = {u'a', u'b', u' ', char16_t{0xD83D}, char16_t{0xDE00}};
  const std::u16string patterns[] = {u" ", u"a", std::u16string(1, char16_t{0xDE00}), u"aa", u"ab a", u"a+",
                                     u"( {1,}|a{1,})", u"b|", u"", u"(?:a)", u"[ab]{2}"};
  for (const std::u16string& pattern : patterns) {
    const auto regex = CompiledRegex::Compile(pattern, false);
    ASSERT_TRUE(regex->status().ok()) << Utf16ToUtf8(pattern);
    for (int trial = 0; trial < 500; ++trial) {
      // Lengths around the blocks of eight units, and a few long texts.
      std::u16string text(trial % 50 == 0 ? 1000 + rng() % 100 : rng() % 40, u' ');
      for (char16_t& unit : text) unit = alphabet[rng() % alphabet.size()];
      CompiledRegex::Budget budget;
      const Outcome<std::size_t> count = regex->CountMatches(text, budget);
      ASSERT_TRUE(count.ok());
      EXPECT_EQ(*count, AllMatches(regex, text).size()) << Utf16ToUtf8(pattern) << " in " << Utf16ToUtf8(text);
    }
  }
}

TEST(CountMatches, FailsWhereTheSearchFails) {
  const auto runaway = CompiledRegex::Compile(u"(a+)+$", false);
  const std::u16string text = std::u16string(30, u'a') + u"b";
  CompiledRegex::Budget budget;
  const Outcome<std::size_t> count = runaway->CountMatches(text, budget);
  ASSERT_FALSE(count.ok());
  EXPECT_EQ(count.failure().code, FailureCode::kBudgetExceeded);
}

TEST(LiteralSearch, ComparesRunsOfEveryLength) {
  std::u16string a(70, u'x');
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<char16_t>(u'a' + k % 26);
  for (std::size_t length = 0; length <= 40; ++length) {
    EXPECT_TRUE(SameUnits(a.data() + 3, a.data() + 3, length));
    for (std::size_t at = 0; at < length; ++at) {
      std::u16string b = a;
      b[3 + at] = u'#';
      EXPECT_FALSE(SameUnits(a.data() + 3, b.data() + 3, length)) << length << " " << at;
    }
  }
}

TEST(UnitRuns, TellsRunPatternsApart) {
  const UnitRuns separator = UnitRuns::Of(u"( {1,}|\t{1,})");
  EXPECT_EQ(separator.count, 2u);
  EXPECT_TRUE(separator.grouped);
  EXPECT_EQ(UnitRuns::Of(u"a+|b{1,}|c+").count, 3u);
  for (const char16_t* pattern : {u"", u"a", u"a{2,}", u"a+b", u"a+|a+", u"(a+)|b+", u"a*", u".+", u"\\d+", u"a+|",
                                  u"a+|b+|c+|d+|e+"})
    EXPECT_EQ(UnitRuns::Of(pattern).count, 0u) << Utf16ToUtf8(pattern);
}

// The runs, and the classes of units that the table of units serves, against PCRE2 on
// the same pattern written so that it is not of the kind (each alternative or the class
// in a non-capturing group): every match and every group alike.
TEST(UnitRuns, FindWhatPcre2Finds) {
  std::mt19937 rng(12);
  const std::u16string alphabet = {u'a', u' ', u'\t', u'b', char16_t{0xDE00}, u'7', u'K', u'_', char16_t{0x212A}};
  const std::u16string lone_surrogate_runs = u"a{1,}|" + std::u16string(1, char16_t{0xDE00}) + u"+";
  const struct {
    std::u16string fast;
    std::u16string pcre2;
    bool ignore_case = false;
  } patterns[] = {{u"( {1,}|\t{1,})", u"((?: ){1,}|(?:\t){1,})"},
                  {u" +", u"(?: )+"},
                  {lone_surrogate_runs, u"(?:a){1,}|(?:\\uDE00)+"},
                  {u"[0-9]+", u"(?:[0-9])+"},
                  {u"[0-9 ]{1,}", u"(?:[0-9 ]){1,}", true},
                  {u"[a-cK_]", u"(?:[a-cK_])"},
                  {u"[A-Za-z_]+", u"(?:[A-Za-z_])+"},
                  {u"[a-z]+", u"(?:[a-z])+", true}};
  for (const auto& pattern : patterns) {
    const auto fast = CompiledRegex::Compile(pattern.fast, pattern.ignore_case);
    const auto pcre2 = CompiledRegex::Compile(pattern.pcre2, pattern.ignore_case);
    ASSERT_TRUE(fast->status().ok() && pcre2->status().ok()) << Utf16ToUtf8(pattern.pcre2);
    ASSERT_EQ(fast->group_count(), pcre2->group_count());
    for (int trial = 0; trial < 2000; ++trial) {
      std::u16string text(rng() % 100, u' ');
      for (char16_t& unit : text) unit = alphabet[rng() % alphabet.size()];
      const std::vector<RegexMatch> expected = AllMatches(pcre2, text), found = AllMatches(fast, text);
      ASSERT_EQ(found.size(), expected.size()) << Utf16ToUtf8(text);
      for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_EQ(found[k].first_index, expected[k].first_index);
        EXPECT_EQ(found[k].length, expected[k].length);
      }
      for (std::size_t start = 0; start <= text.size(); start += 3) {
        CompiledRegex::Budget budget;
        const Outcome<bool> a = fast->Find(text, start, budget), b = pcre2->Find(text, start, budget);
        ASSERT_TRUE(a.ok() && b.ok());
        ASSERT_EQ(*a, *b);
        if (*a) {
          const auto fast_groups = fast->groups(), pcre2_groups = pcre2->groups();
          ASSERT_EQ(std::vector<std::size_t>(fast_groups.begin(), fast_groups.end()),
                    std::vector<std::size_t>(pcre2_groups.begin(), pcre2_groups.end()));
        }
      }
    }
  }
}

}  // namespace
}  // namespace lorvane::platform
