#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "component/values/utf.h"
#include "platform/plain_pattern.h"
#include "search/criteria_pattern.h"

namespace lorvane {
namespace {

TEST(TranslateCriterion, RedefinesWildcardsAndEscapesLiterals) {
  const struct {
    std::u16string_view criterion, fragment;
  } cases[] = {
      {u"a*c", u"a.*?c"},       {u"a?c", u"a.c"},           {u"1.5", u"1\\.5"},
      {u"$20", u"\\$20"},       {u"a+b", u"a\\+b"},         {u"*", u".*?"},
      {u"**", u".*?.*?"},       {u"*?", u".*?."},           {u"?*", u"..*?"},
      {u"\\*", u"\\*"},         {u"\\?", u"\\?"},           {u"\\\\*", u"\\\\*"},
      {u"\\.", u"\\\\."},       {u"\\$", u"\\\\$"},         {u"..", u"\\.\\."},
      {u"[0-9]{2,}", u"[0-9]{2,}"}, {u"a|b", u"a|b"},       {u"(ab", u"(ab"},
      {u"^x\\d", u"^x\\d"},     {u"", u""},                 {u"\\", u"\\"},
      {u"+*", u"\\+.*?"},       {u".?", u"\\.."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.criterion));
    EXPECT_EQ(TranslateCriterion(c.criterion), c.fragment);
  }
}

TEST(BuildSearchPattern, AddsTheLookaheadsPositiveFirst) {
  const struct {
    std::u16string_view find, before, not_before, pattern;
  } cases[] = {
      {u"a", u"", u"", u"a"},
      {u"a", u"b", u"", u"a(?=b)"},
      {u"a", u"", u"c", u"a(?!c)"},
      {u"a", u"b", u"c", u"a(?=b)(?!c)"},
      {u"a", u"x*", u"", u"a(?=x.*?)"},
      {u"", u"", u"", u""},
      {u"", u"b", u"", u"(?=b)"},
      {u"1.5", u"$", u"+", u"1\\.5(?=\\$)(?!\\+)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.find) + " / " + Utf16ToUtf8(c.before) + " / " + Utf16ToUtf8(c.not_before));
    EXPECT_EQ(BuildSearchPattern(c.find, c.before, c.not_before), c.pattern);
  }
}

// LiteralOfCriterion against the plain way, the translated pattern unescaped: every
// criterion of up to four units over units that mean something in the criteria or in the
// pattern and some that do not, then longer random ones (the blocks of eight that the
// test reads, and their last units), and the longest taken.
TEST(LiteralOfCriterion, GivesTheUnitsOfTheTranslatedPattern) {
  const std::u16string alphabet = u"a.*?\\$+(^|[{}\u00e9\xD834 ";
  const auto expect_plain_way = [](std::u16string_view criterion) {
    std::u16string buffer = u"old units", expected;
    const std::optional<std::u16string_view> units = LiteralOfCriterion(criterion, buffer);
    const bool literal = criterion.size() <= kMostLiteralCriterionUnits &&
                         platform::UnescapeLiteralPattern(TranslateCriterion(criterion), expected);
    ASSERT_EQ(units.has_value(), literal) << Utf16ToUtf8(criterion);
    if (literal) EXPECT_EQ(*units, expected) << Utf16ToUtf8(criterion);
  };
  std::vector<std::u16string> criteria = {u""};
  for (std::size_t length = 1; length <= 4; ++length) {
    std::vector<std::u16string> longer;
    for (const std::u16string& shorter : criteria)
      if (shorter.size() == length - 1)
        for (const char16_t unit : alphabet) longer.push_back(shorter + unit);
    criteria.insert(criteria.end(), longer.begin(), longer.end());
  }
  for (const std::u16string& criterion : criteria) expect_plain_way(criterion);
  std::mt19937 rng(5);
  for (int trial = 0; trial < 20000; ++trial) {
    // Mostly units without a meaning, so that many are literals; a few of the others.
    std::u16string criterion(1 + rng() % 40, u'a');
    for (char16_t& unit : criterion)
      unit = rng() % 4 == 0 ? alphabet[rng() % alphabet.size()] : static_cast<char16_t>(u'a' + rng() % 3);
    expect_plain_way(criterion);
  }
  expect_plain_way(std::u16string(kMostLiteralCriterionUnits, u'.'));
  expect_plain_way(std::u16string(kMostLiteralCriterionUnits + 1, u'a'));
}

}  // namespace
}  // namespace lorvane
