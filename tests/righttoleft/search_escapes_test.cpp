// The rewriting of "~" escapes before a reversal: a table of find texts, each rewritten
// fresh and into storage kept from the case before (as a column rewrites row after row).
#include <gtest/gtest.h>

#include <string>

#include "component/values/utf.h"
#include "righttoleft/search_escapes.h"

namespace lorvane {
namespace {

TEST(KeepEscapesThroughReversal, RewritesEachEscapeAndKeepsTheRest) {
  const struct {
    std::u16string find, rewritten;
  } cases[] = {
      {u"", u""},           {u"abc", u"abc"},       {u"a?c*", u"a?c*"},   {u"~?", u"?~"},
      {u"~*b", u"*~b"},     {u"~~", u"~~"},         {u"~", u"~~"},        {u"a~", u"a~~"},
      {u"~~~", u"~~~~"},    {u"x~a~?y", u"xa~?~y"}, {u"\U0001D11E~", u"\U0001D11E~~"},
      {u"a long find text without escapes", u"a long find text without escapes"},
  };
  std::u16string kept;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.find));
    EXPECT_EQ(KeepEscapesThroughReversal(c.find), c.rewritten);
    KeepEscapesThroughReversalInto(c.find, kept);
    EXPECT_EQ(kept, c.rewritten);
  }
}

}  // namespace
}  // namespace lorvane
