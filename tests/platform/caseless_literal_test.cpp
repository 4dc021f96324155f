// Literals of units below 0x80 with case ignored are found without PCRE2; every match
// must be where PCRE2 finds it. The same literal in a non-capturing group is not plain,
// so PCRE2 searches that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "component/values/utf.h"
#include "platform/caseless_literal.h"
#include "platform/compiled_regex.h"
#include "literal_agreement.h"

namespace lorvane::platform {
namespace {

std::u16string Hex4(unsigned unit) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  return {kDigits[unit >> 12 & 15], kDigits[unit >> 8 & 15], kDigits[unit >> 4 & 15], kDigits[unit & 15]};
}

// What the fast path rests on: the units that PCRE2 lets each unit that FoldsAsPcre2
// takes match with case ignored, over every 16-bit unit (surrogates included), are
// exactly those that FoldCase folds to the same unit, and the CaseForms of its fold; and
// FoldUnits folds such a unit as FoldCase does. The units below 0x100 that it does not
// take have other units in their sets.
TEST(CaselessLiteral, FoldsAsPcre2MatchesEveryUnit) {
  std::u16string every_unit(0x10000, u' ');
  for (unsigned unit = 0; unit < 0x10000; ++unit) every_unit[unit] = static_cast<char16_t>(unit);
  for (unsigned ascii = 0; ascii < 0x100; ++ascii) {
    SCOPED_TRACE(ascii);
    const std::u16string alone(1, static_cast<char16_t>(ascii));
    if (!FoldsAsPcre2(alone)) {
      const auto pcre2 = CompiledRegex::Compile(u"\\u" + Hex4(ascii), true);
      EXPECT_GT(AllMatches(pcre2, every_unit).size(), ascii == 0xFF || ascii == 0xDF ? 1u : 2u);
      continue;
    }
    std::u16string folded(1, static_cast<char16_t>(ascii));
    FoldUnits(folded);
    EXPECT_EQ(folded[0], FoldCase(static_cast<char16_t>(ascii)));
    const auto pcre2 = CompiledRegex::Compile(u"\\u" + Hex4(ascii), true);
    ASSERT_TRUE(pcre2->status().ok());
    std::vector<std::size_t> expected, found;
    for (unsigned unit = 0; unit < 0x10000; ++unit)
      if (FoldCase(static_cast<char16_t>(unit)) == FoldCase(static_cast<char16_t>(ascii))) expected.push_back(unit);
    for (const RegexMatch& match : AllMatches(pcre2, every_unit)) {
      EXPECT_EQ(match.length, 1);
      found.push_back(static_cast<std::size_t>(match.first_index));
    }
    EXPECT_EQ(found, expected);
    // The case forms that the search's blocks look for are those units too.
    const CaseForms forms(FoldCase(static_cast<char16_t>(ascii)));
    std::vector<std::size_t> form_units(forms.units, forms.units + 3);
    std::sort(form_units.begin(), form_units.end());
    form_units.erase(std::unique(form_units.begin(), form_units.end()), form_units.end());
    EXPECT_EQ(form_units, expected);
  }
}

TEST(CaselessLiteral, TakesTheUnitsWhoseCaseSetsItKnows) {
  for (const char16_t* literal : {u"Smith", u"k", u"S s", u"a-b, c#d", u"\x7f", u"J\u00f6nsson", u"\u00c0\u00de\u00e0\u00fe",
                                  u"x\x80\u00d7\u00f7", u"Bj\u00f6rk \u00c9mile"})
    EXPECT_TRUE(FoldsAsPcre2(literal)) << Utf16ToUtf8(literal);
  for (const char16_t* literal : {u"\u00e5sa", u"\u00c5", u"\u00b5", u"Stra\u00dfe", u"\u00ff", u"\u0100", u"\u212a",
                                  u"\u017f", u"a\xD83D", u"eight units and \u00b5"})
    EXPECT_FALSE(FoldsAsPcre2(literal)) << Utf16ToUtf8(literal);
}

// FoldsAsPcre2 and FoldUnits, which read eight units at a time where there are that
// many, against the plain way unit by unit: every length up to 40, one unit at or above
// 0x80 in every place, and units around the letters and the block edges.
TEST(CaselessLiteral, BlocksOfUnitsGiveWhatUnitByUnitGives) {
  std::mt19937 rng(3);
  const std::u16string units = u"@AZ[`az{09\u00c0\u00d7\u00de\u00f7\u00b5\u00c5\u00ff\u0100\u212a\u017f\xD83D";
  for (std::size_t length = 0; length <= 40; ++length) {
    for (int trial = 0; trial < 50; ++trial) {
      std::u16string literal(length, u'a');
      for (char16_t& unit : literal) unit = units[rng() % 14];  // taken
      if (trial % 2 == 1 && length > 0) literal[rng() % length] = units[14 + rng() % (units.size() - 14)];
      SCOPED_TRACE(Utf16ToUtf8(literal));
      bool below = true;
      for (const char16_t unit : literal) below = below && TakenCaseless(unit);
      EXPECT_EQ(FoldsAsPcre2(literal), below);
      if (!below) continue;
      std::u16string folded = literal, expected = literal;
      FoldUnits(folded);
      for (char16_t& unit : expected) unit = FoldCase(unit);
      EXPECT_EQ(folded, expected);
    }
  }
}

// The pattern of literal units with the metacharacters among them escaped.
std::u16string Escaped(std::u16string_view units) {
  std::u16string pattern;
  for (const char16_t unit : units) {
    if (!IsLiteralUnit(unit)) pattern.push_back(u'\\');
    pattern.push_back(unit);
  }
  return pattern;
}

// Every match listed and the match found from every start, against PCRE2's, on texts of
// the units that fold to or near the letters (KELVIN SIGN, LONG S, the dotted and
// dotless i), surrogates and other units around 0x80; literals with escaped
// metacharacters too, and letter case counted as well as ignored.
TEST(CaselessLiteral, FindsWhatPcre2Finds) {
  std::mt19937 rng(26);
  const std::u16string literal_units = u"kKsSiIaAzZ1 -@`~_.$+\\(\u00f6\u00d6\u00e9\u00c9\u00d7\u00f7\x80";
  const std::u16string text_units = literal_units + u"\u212a\u017f\u0130\u0131\u212b\u00e5\u00c5\x7f\x80\xffff" +
                                    u"\u00ff\u0178\u00df\u1e9e\u00b5\u039c\u03bc\u00f6" + char16_t{0xD83D} +
                                    char16_t{0xDE00};
  for (int trial = 0; trial < 4000; ++trial) {
    std::u16string text(rng() % 60, u' '), literal(1 + rng() % (trial % 5 == 0 ? 30 : 4), u' ');
    for (char16_t& unit : literal) unit = literal_units[rng() % literal_units.size()];
    for (char16_t& unit : text) unit = text_units[rng() % (trial % 2 == 0 ? 8 : text_units.size())];
    if (trial % 3 == 0) {
      // The literal planted with each unit perhaps in another unit of its case set.
      std::u16string planted = literal;
      for (char16_t& unit : planted) {
        const char16_t folded = FoldCase(unit);
        if (rng() % 2 == 0) unit = FoldsUp(static_cast<char16_t>(folded - 32)) ? static_cast<char16_t>(folded - 32) : folded;
        if (folded == u'k' && rng() % 3 == 0) unit = u'\u212a';
        if (folded == u's' && rng() % 3 == 0) unit = u'\u017f';
      }
      text.insert(rng() % (text.size() + 1), planted);
    }
    const bool ignore_case = trial % 4 != 0;
    const auto fast = CompiledRegex::Compile(Escaped(literal), ignore_case);
    const auto pcre2 = CompiledRegex::Compile(u"(?:" + Escaped(literal) + u")", ignore_case);
    ASSERT_TRUE(fast->status().ok() && pcre2->status().ok());
    EXPECT_EQ(fast->group_count(), pcre2->group_count());
    ExpectFindsAsPcre2(fast, pcre2, text);
    CompiledRegex::Budget budget;
    const Outcome<std::size_t> count = fast->CountMatches(text, budget);
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, AllMatches(pcre2, text).size());
  }
}

}  // namespace
}  // namespace lorvane::platform
