// Random patterns over random texts: the interpreter (which searches long texts a chunk
// of start positions at a time) and the JIT give the same matches, and the service keeps
// its promises (a true Test means a match, matches move forward and do not overlap,
// replacing every match by itself gives the text back).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "component/values/utf.h"
#include "platform/compiled_regex.h"
#include "platform/regex_service.h"

namespace lorvane::platform {
namespace {

const char16_t* const kPatternPieces[] = {
    u"a",   u"b",   u".",   u"*",    u"+",   u"?",    u"*?",   u"(",     u")",      u"|",     u"[ab]",   u"[^a]",
    u"(?=", u"(?!", u"\\b", u"^",    u"$",   u"{1,}", u"{2}",  u"\\1",   u"\u00e9", u"\\uD83D", u"(?:", u"\\d",
    u"\\s", u"\\w", u"-",   u"(a|", u"b)",  u"c.*?d", u"[]",  u"x*",
};
const char16_t kTextUnits[] = {u'a', u'b', u'c', u'd', u' ', u'-', u'1', u'\u00e9', u'\u00c9', 0xD83D, 0xDE00, u'\n'};

std::u16string RandomPattern(std::mt19937& random) {
  std::u16string pattern;
  const int pieces = std::uniform_int_distribution<int>(0, 6)(random);
  for (int i = 0; i < pieces; ++i) {
    pattern += kPatternPieces[std::uniform_int_distribution<std::size_t>(0, std::size(kPatternPieces) - 1)(random)];
  }
  return pattern;
}

std::u16string RandomText(std::mt19937& random) {
  std::u16string text;
  const int length = std::uniform_int_distribution<int>(0, 120)(random);
  for (int i = 0; i < length; ++i) {
    text += kTextUnits[std::uniform_int_distribution<std::size_t>(0, std::size(kTextUnits) - 1)(random)];
  }
  return text;
}

// Every match with its groups, or "failure".
std::vector<std::vector<std::size_t>> AllMatches(CompiledRegex& regex, std::u16string_view text) {
  std::vector<std::vector<std::size_t>> matches;
  CompiledRegex::Budget budget;
  auto status = regex.Scan(text, 0, true, budget, [&](std::span<const std::size_t> groups) {
    matches.emplace_back(groups.begin(), groups.end());
    return true;
  });
  if (!status.ok()) return {{kUnsetOffset}};
  return matches;
}

TEST(RegexEngines, InterpreterAndJitAgreeOnRandomPatterns) {
  std::mt19937 random(20261222);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::u16string pattern = RandomPattern(random);
    const std::u16string text = RandomText(random);
    SCOPED_TRACE(Utf16ToUtf8(pattern) + " on " + Utf16ToUtf8(text));
    auto interpreted = CompiledRegex::Compile(pattern, round % 2 == 1);
    if (!interpreted->status().ok()) continue;
    auto jitted = CompiledRegex::Compile(pattern, round % 2 == 1);
    jitted->PrepareFor(1 << 20);
    if (!jitted->jit_compiled()) continue;
    EXPECT_EQ(AllMatches(*interpreted, text), AllMatches(*jitted, text));
    ++compared;
  }
  EXPECT_GT(compared, 1000);  // the alphabet must keep producing patterns that compile
}

TEST(RegexEngines, ServiceKeepsItsPromisesOnRandomPatterns) {
  std::mt19937 random(42);
  for (int round = 0; round < 2000; ++round) {
    const std::u16string pattern = RandomPattern(random);
    const std::u16string text = RandomText(random);
    SCOPED_TRACE(Utf16ToUtf8(pattern) + " on " + Utf16ToUtf8(text));
    RegexService regex;
    regex.SetIgnoreCase(round % 3 == 0);
    regex.SetPattern(pattern);
    regex.SetGlobal(true);
    auto found = regex.Test(text);
    if (!found.ok()) {
      EXPECT_EQ(found.failure().code, FailureCode::kRegexError);
      continue;
    }
    auto matches = regex.Execute(text);
    ASSERT_TRUE(matches.ok());
    EXPECT_EQ(*found, !matches->empty());
    const RegexMatch* previous = nullptr;
    for (const RegexMatch& match : *matches) {
      EXPECT_LE(match.first_index + match.length, static_cast<int32_t>(text.size()));
      if (previous != nullptr) {
        // Forward and never overlapping; after an empty match, one unit further at least.
        EXPECT_GE(match.first_index, previous->first_index + previous->length);
        EXPECT_GT(match.first_index, previous->first_index);
      }
      previous = &match;
    }
    EXPECT_EQ(regex.Replace(text, u"$&").value(), text);
    regex.SetGlobal(false);
    auto first = regex.Execute(text);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->size(), matches->empty() ? 0u : 1u);
  }
}

}  // namespace
}  // namespace lorvane::platform
