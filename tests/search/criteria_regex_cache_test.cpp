#include <gtest/gtest.h>

#include <string>

#include "search/criteria_regex.h"

namespace lorvane {
namespace {

// An entry is found again by its ticket wherever it stands in the cache (two columns of
// criteria alternating), and never once its place went to other criteria.
TEST(CriteriaRegexCache, FindsAnEntryByItsTicketUntilItGoesToOtherCriteria) {
  CriteriaRegexCache cache;
  const uint64_t a = cache.For(u"a*", u"", u"", false).ticket;
  const uint64_t b = cache.For(u"b", u"x", u"", true).ticket;
  ASSERT_NE(a, b);
  const CriteriaRegex* found = cache.Find(a);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->find_text, u"a*");
  EXPECT_EQ(found->pattern, u"a.*?");
  found = cache.Find(b);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->find_text, u"b");
  EXPECT_TRUE(found->ignore_case);
  EXPECT_EQ(cache.Find(0), nullptr);
  // Many other criteria push both out; their tickets then find nothing, not another entry.
  for (int i = 0; i < 40; ++i) cache.For(u"c" + std::u16string(static_cast<std::size_t>(i), u'c'), u"", u"", false);
  EXPECT_EQ(cache.Find(a), nullptr);
  EXPECT_EQ(cache.Find(b), nullptr);
  // The same criteria again get a new ticket.
  EXPECT_NE(cache.For(u"a*", u"", u"", false).ticket, a);
}

}  // namespace
}  // namespace lorvane
