// What the tests of the patterns found without PCRE2 check against PCRE2's own search of
// an equivalent pattern that is not plain.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "component/values/utf.h"
#include "platform/compiled_regex.h"

namespace lorvane::platform {

inline std::vector<RegexMatch> AllMatches(const std::shared_ptr<CompiledRegex>& regex, std::u16string_view text) {
  std::vector<RegexMatch> matches;
  CompiledRegex::Budget budget;
  EXPECT_TRUE(regex->CollectMatches(text, true, budget, matches).ok());
  return matches;
}

// Every match listed, and the match found from every start, alike.
inline void ExpectFindsAsPcre2(const std::shared_ptr<CompiledRegex>& fast, const std::shared_ptr<CompiledRegex>& pcre2,
                               std::u16string_view text) {
  const std::vector<RegexMatch> expected = AllMatches(pcre2, text), found = AllMatches(fast, text);
  ASSERT_EQ(found.size(), expected.size()) << Utf16ToUtf8(text) << " / " << Utf16ToUtf8(fast->pattern());
  for (std::size_t k = 0; k < found.size(); ++k) {
    EXPECT_EQ(found[k].first_index, expected[k].first_index);
    EXPECT_EQ(found[k].length, expected[k].length);
  }
  for (std::size_t start = 0; start <= text.size(); ++start) {
    CompiledRegex::Budget budget;
    const Outcome<bool> a = fast->Find(text, start, budget), b = pcre2->Find(text, start, budget);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(*a, *b) << Utf16ToUtf8(text) << " / " << Utf16ToUtf8(fast->pattern()) << " from " << start;
    if (*a) {
      EXPECT_EQ(fast->groups()[0], pcre2->groups()[0]);
      EXPECT_EQ(fast->groups()[1], pcre2->groups()[1]);
    }
  }
}

}  // namespace lorvane::platform
