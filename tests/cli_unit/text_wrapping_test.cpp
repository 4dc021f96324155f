#include "text_wrapping.h"

#include <gtest/gtest.h>

namespace lorvane::cli {
namespace {

TEST(TextWrapping, WrapsAtWordsAndKeepsIndentation) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* wrapped;
  } const cases[] = {
      {"", 10, ""},
      {"one two three", 20, "one two three"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"one two\n", 20, "one two\n"},
      {"a\n\nb", 20, "a\n\nb"},                                    // blank lines stay
      {"  indented words here", 12, "  indented\n  words here"},    // under the line's start
      {"- item text goes on", 12, "- item text\n  goes on"},         // under the item's text
      {"  11  the positions as text", 20, "  11  the positions\n      as text"},  // under a code's text
      {"x  kept  spaces", 40, "x  kept  spaces"},                 // spaces between words kept
      {"averyveryverylongword next", 8, "averyveryverylongword\nnext"},  // a long word alone
      {"\xC3\xA9\xC3\xA9\xC3\xA9 abc", 7, "\xC3\xA9\xC3\xA9\xC3\xA9 abc"},  // a character is one column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapText(c.text, c.width), c.wrapped);
  }
  EXPECT_EQ(DisplayWidth("\xC3\xA9t\xC3\xA9"), 3u);
}

}  // namespace
}  // namespace lorvane::cli
