// Patterns that match one unit of a set are found by a table of their units; every match
// must be where PCRE2 finds it. The same pattern inside a non-capturing group is never
// taken, so PCRE2 searches that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "component/values/utf.h"
#include "platform/compiled_regex.h"
#include "platform/unit_class_pattern.h"
#include "literal_agreement.h"

namespace lorvane::platform {
namespace {

struct Shape {
  const char16_t* pattern;
  bool ignore_case;
};

// Every kind of pattern that the table takes, with case counted and ignored.
const Shape kShapes[] = {
    {u".", false},        {u".", true},           {u"[aeiou.]", false},  {u"[aeiou]", true},
    {u"[^0-9]", false},   {u"[^0-9]", true},      {u"\\d", false},       {u"\\D", false},
    {u"\\s", false},      {u"\\S", true},         {u"\\w", false},       {u"\\w", true},
    {u"\\W", false},      {u"\\h", false},        {u"\\v", false},       {u"\\V", true},
    {u"\\t", false},      {u"\\n", false},        {u"\\r", true},        {u"\\#", true},
    {u"\u00e5", true},    {u"\u03c3", true},      {u"\u212a", true},     {u"\xD834", true},
    {u"[a-z\\d_-]", true}, {u"[^\\s\\]]", false}, {u"[\u00c0-\u024f]", true}, {u"[\\-x]", false},
    {u"[^\n]", false},    {u"[\r\n]", false},     {u"[\xD800-\xDBFF]", false}, {u"[k\u017f]", true},
    // Repeated: every run of the set's units.
    {u"[0-9]+", false},   {u"[aeiou]+", true},    {u".+", false},        {u"[^0-9]{1,}", true},
    {u"\\w+", true},      {u"\\s{1,}", false},    {u"\\++", false},      {u"[^\\s\\]]+", false},
    {u"[\xD800-\xDBFF]+", false}, {u"[^a]+", false}, {u"\u00e5+", true},  {u"\\d+", false},
};

std::shared_ptr<CompiledRegex> Fast(const Shape& shape) {
  auto regex = CompiledRegex::Compile(shape.pattern, shape.ignore_case);
  EXPECT_TRUE(regex->status().ok()) << Utf16ToUtf8(shape.pattern);
  EXPECT_TRUE(regex->matched_by_unit_table()) << Utf16ToUtf8(shape.pattern);
  return regex;
}
std::shared_ptr<CompiledRegex> Reference(const Shape& shape) {
  auto regex = CompiledRegex::Compile(u"(?:" + std::u16string(shape.pattern) + u")", shape.ignore_case);
  EXPECT_TRUE(regex->status().ok() && !regex->matched_by_unit_table()) << Utf16ToUtf8(shape.pattern);
  return regex;
}

std::size_t Count(const std::shared_ptr<CompiledRegex>& regex, std::u16string_view text) {
  CompiledRegex::Budget budget;
  const Outcome<std::size_t> count = regex->CountMatches(text, budget);
  EXPECT_TRUE(count.ok());
  return count.ok() ? *count : 0;
}

// Scan's matches from `start`, at most `most` of them (the scan stopped by its callback).
std::vector<RegexMatch> Scanned(const std::shared_ptr<CompiledRegex>& regex, std::u16string_view text,
                                std::size_t start = 0, std::size_t most = SIZE_MAX) {
  std::vector<RegexMatch> matches;
  CompiledRegex::Budget budget;
  EXPECT_TRUE(regex
                  ->Scan(text, start, true, budget,
                         [&](std::span<const std::size_t> groups) {
                           matches.push_back(MatchOf(groups));
                           return matches.size() < most;
                         })
                  .ok());
  return matches;
}

void ExpectSameMatches(const std::vector<RegexMatch>& a, const std::vector<RegexMatch>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(a[k].first_index, b[k].first_index) << "match " << k;
    ASSERT_EQ(a[k].length, b[k].length) << "match " << k;
  }
}

// Each of the 65,536 units alone, in a pattern that has not met it yet, then all of them
// in one text (ascending, and shuffled), in a pattern that learnt them alone and in one
// that learns them from the text: every verdict and every match as PCRE2's.
TEST(UnitClassPattern, DecidesEveryUnitAsPcre2) {
  std::u16string every_unit(0x10000, u' ');
  for (std::size_t unit = 0; unit < every_unit.size(); ++unit) every_unit[unit] = static_cast<char16_t>(unit);
  std::u16string shuffled = every_unit;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Utf16ToUtf8(shape.pattern) + (shape.ignore_case ? " (case ignored)" : ""));
    const auto alone = Fast(shape), reference = Reference(shape);
    for (const char16_t unit : every_unit) {
      const std::u16string_view text(&unit, 1);
      CompiledRegex::Budget budget;
      const Outcome<bool> found = alone->Find(text, 0, budget), expected = reference->Find(text, 0, budget);
      ASSERT_TRUE(found.ok() && expected.ok());
      ASSERT_EQ(*found, *expected) << "unit " << static_cast<unsigned>(unit);
    }
    for (const std::u16string* text : {&every_unit, &shuffled}) {
      const std::vector<RegexMatch> expected = AllMatches(reference, *text);
      ExpectSameMatches(AllMatches(alone, *text), expected);
      const auto fresh = Fast(shape);
      ExpectSameMatches(AllMatches(fresh, *text), expected);
      ExpectSameMatches(Scanned(fresh, *text), expected);
      EXPECT_EQ(Count(Fast(shape), *text), expected.size());
    }
  }
}

// Short texts of units where a verdict on the unit alone could differ (paired and lone
// surrogates, CR, LF and the other line breaks) among letters of both cases and digits:
// the match from every start, every match listed, scanned and counted, as PCRE2's.
TEST(UnitClassPattern, FindsWhatPcre2FindsInTexts) {
  const std::u16string alphabet = u"aAeEkK\u212a\u017fs\u00e9\u00c9\u03c3\u03a3\u03c2 \t\r\n\v\f\u0085\u2028"
                                  u"09\u0663_-]\\.\xD834\xDD1E\xDBFF\xDC00\u00c5\u00e5\u212b";
  std::mt19937 rng(17);
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(Utf16ToUtf8(shape.pattern) + (shape.ignore_case ? " (case ignored)" : ""));
    const auto fast = Fast(shape), reference = Reference(shape);
    for (int trial = 0; trial < 150; ++trial) {
      std::u16string text(rng() % 40, u' ');
      for (char16_t& unit : text) unit = alphabet[rng() % alphabet.size()];
      ExpectFindsAsPcre2(fast, reference, text);
      ExpectSameMatches(Scanned(fast, text), Scanned(reference, text));
      for (std::size_t start = 0; start <= text.size(); start += 3)
        ExpectSameMatches(Scanned(fast, text, start, 3), Scanned(reference, text, start, 3));
      EXPECT_EQ(Count(fast, text), AllMatches(reference, text).size());
      std::vector<RegexMatch> first;
      CompiledRegex::Budget budget;
      ASSERT_TRUE(fast->CollectMatches(text, false, budget, first).ok());
      ExpectSameMatches(first, [&] {
        std::vector<RegexMatch> expected;
        EXPECT_TRUE(reference->CollectMatches(text, false, budget, expected).ok());
        return expected;
      }());
    }
  }
}

// Patterns just outside the shapes go to PCRE2 (or to the other plain kinds); the strict
// reading of the text alone is checked too.
TEST(UnitClassPattern, TakesOnlyOneUnitAtoms) {
  const Shape taken_elsewhere[] = {{u"a", false}, {u"a", true}, {u"\\.", false}, {u"( {1,}|\t{1,})", false}};
  const Shape not_taken[] = {
      {u"[a-z]+?", false}, {u"[a-z]++", false}, {u"[a-z]*", false}, {u"[a-z]{2,}", false}, {u"[a-z]{1,3}", false},
      {u"(?:a)+", false}, {u"a+b", false},     {u"+", false},        {u"{1,}", false},  {u"\\{1,}", false},
      {u"a|b", false},      {u"(?=a).", false},   {u"\\b.", false},  {u"[[:alpha:]]", false},
      {u"[]a]", false},   {u"[]", false},       {u"[^]", false},      {u"\\R", false},   {u"\\X", false},
      {u"\\N", false},    {u"\\p{L}", false},   {u"(.)", false},      {u"(?:.)", false}, {u".?", false},
      {u"^.", false},     {u".$", false},       {u"\\x41", false},    {u"\\u0041", false}, {u"\\1", false},
      {u"\\Qa\\E", false}, {u"(?i)a", false},   {u"\\K.", false},     {u"[\\Qa\\E]", false}, {u"[\\p{L}]", false},
      {u"[a\\]", false},  {u"[\\b]", false},    {u"..", false},       {u"[ab][cd]", false}, {u"\\C", false},
      {u"(*CRLF).", false}, {u"\\", false},     {u"[a", false},       {u"\\0", false},   {u"\\z", false},
  };
  for (const Shape& shape : taken_elsewhere) {
    EXPECT_FALSE(CompiledRegex::Compile(shape.pattern, shape.ignore_case)->matched_by_unit_table())
        << Utf16ToUtf8(shape.pattern);
  }
  for (const Shape& shape : not_taken) {
    SCOPED_TRACE(Utf16ToUtf8(shape.pattern));
    EXPECT_FALSE(IsUnitClassPattern(shape.pattern));
    EXPECT_FALSE(IsRepeatedUnitClassPattern(shape.pattern));
    EXPECT_FALSE(CompiledRegex::Compile(shape.pattern, shape.ignore_case)->matched_by_unit_table());
  }
  for (const Shape& shape : kShapes) {
    EXPECT_TRUE(IsUnitClassPattern(shape.pattern) || IsRepeatedUnitClassPattern(shape.pattern))
        << Utf16ToUtf8(shape.pattern);
  }
}

// A pattern compiled again into the same slot (a criterion that changes from row to row)
// keeps no verdict of the one before.
TEST(UnitClassPattern, ForgetsTheUnitsOfTheLastPatternWhenCompiledAgain) {
  std::shared_ptr<CompiledRegex> slot;
  const std::u16string text = u"ab\u00e9\u4e2d1 ";
  for (const char16_t* pattern : {u"[ab.]", u"[^ab]", u"\\d", u".", u"\\s", u"[\u4e2d]"}) {
    SCOPED_TRACE(Utf16ToUtf8(pattern));
    CompiledRegex::CompileInto(slot, pattern, false);
    ASSERT_TRUE(slot->matched_by_unit_table());
    ExpectSameMatches(AllMatches(slot, text), AllMatches(Reference({pattern, false}), text));
  }
}

}  // namespace
}  // namespace lorvane::platform
