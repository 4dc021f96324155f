#include <gtest/gtest.h>

#include "component/values/utf.h"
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

}  // namespace
}  // namespace lorvane
