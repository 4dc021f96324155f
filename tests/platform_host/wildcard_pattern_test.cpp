// The wildcard matcher against a plain backtracking reference on every small pattern and
// text over a two-letter alphabet, and the escapes.
#include <gtest/gtest.h>

#include <string>

#include "component/values/utf.h"
#include "platform/wildcard_pattern.h"

namespace lorvane::platform {
namespace {

// Does the pattern match the start of text[t..]? Backtracking, for small inputs only.
bool ReferenceMatchesAt(std::u16string_view pattern, std::size_t p, std::u16string_view text, std::size_t t) {
  // A used-up pattern is a match even if text is left over, since only the start of the text has
  // to match. This must come before the end-of-text check, or an empty pattern would fail at the
  // end.
  if (p == pattern.size()) return true;
  const char16_t unit = pattern[p];
  if (unit == u'*') {
    // Runs up to and including text.size(), so the star may take nothing, or all that is left.
    for (std::size_t k = t; k <= text.size(); ++k)
      if (ReferenceMatchesAt(pattern, p + 1, text, k)) return true;
    return false;
  }
  // Placed after the star, which can match at the end of the text; whatever else remains needs one
  // more unit.
  if (t == text.size()) return false;
  if (unit == u'?') return ReferenceMatchesAt(pattern, p + 1, text, t + 1);
  // An escape takes two pattern units but one text unit. A ~ that ends the pattern has nothing to
  // escape and falls through to the literal comparison.
  if (unit == u'~' && p + 1 < pattern.size())
    return text[t] == pattern[p + 1] && ReferenceMatchesAt(pattern, p + 2, text, t + 1);
  return text[t] == unit && ReferenceMatchesAt(pattern, p + 1, text, t + 1);
}

// Tries the end of the text as a start too, where "" and "*" still match.
std::size_t ReferenceFindFirst(std::u16string_view pattern, std::u16string_view text, std::size_t from) {
  for (std::size_t t = from; t <= text.size(); ++t)
    if (ReferenceMatchesAt(pattern, 0, text, t)) return t;
  return WildcardPattern::npos;
}

// All texts over `alphabet` up to `max_length` units.
std::vector<std::u16string> AllTexts(std::u16string_view alphabet, std::size_t max_length) {
  std::vector<std::u16string> texts = {u""};
  // The vector is its own work list: each text shorter than the limit appends its extensions,
  // which later rounds extend in turn. An index is used because push_back may move the elements.
  for (std::size_t begin = 0; begin < texts.size(); ++begin) {
    if (texts[begin].size() == max_length) continue;
    for (char16_t unit : alphabet) texts.push_back(texts[begin] + unit);
  }
  return texts;
}

TEST(WildcardPattern, AgreesWithBacktrackingOnAllSmallCases) {
  // Five symbols up to length 4 give 1 + 5 + 25 + 125 + 625 = 781 patterns, and the length 5 below
  // gives 3906 texts.
  const auto patterns = AllTexts(u"ab?*~", 4);
  const auto texts = AllTexts(u"ab?*~", 5);
  for (const std::u16string& pattern : patterns) {
    const WildcardPattern compiled = WildcardPattern::Compile(pattern, /*ignore_case=*/false);
    for (const std::u16string& text : texts) {
      for (std::size_t from = 0; from <= text.size(); from += 2) {
        const std::size_t expected = ReferenceFindFirst(pattern, text, from);
        if (compiled.FindFirst(text, from) != expected) {
          ADD_FAILURE() << "pattern '" << Utf16ToUtf8(pattern) << "' text '" << Utf16ToUtf8(text)
                        << "' from " << from << ": expected " << expected;
          // Stops at the first disagreement, as one broken rule could otherwise be reported for
          // thousands of pairs.
          return;
        }
      }
    }
  }
}

TEST(WildcardPattern, IgnoresCaseOnlyOfLiterals) {
  // Positions here count from 0, so "b" in "AB?C" is at 1. The escaped ? must stay a literal when
  // case is ignored, so "X" does not match it.
  const WildcardPattern pattern = WildcardPattern::Compile(u"b~?c", /*ignore_case=*/true);
  EXPECT_EQ(pattern.FindFirst(u"AB?C", 0), 1u);
  EXPECT_EQ(pattern.FindFirst(u"ABXC", 0), WildcardPattern::npos);
}

}  // namespace
}  // namespace lorvane::platform
