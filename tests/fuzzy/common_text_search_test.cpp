#include "fuzzy/common_text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "component/values/utf.h"
#include "literal_common_text.h"
#include "name_pairs.h"

namespace lorvane::fuzzy {
namespace {

std::string Show(std::u16string_view text) { return Utf16ToUtf8(text); }

TEST(FindCommonText, GivesTheTextThatItsVisitingOrderReaches) {
  struct Case {
    std::u16string first, second, common;
  } cases[] = {
      {u"", u"ABC", u""},           {u"ABC", u"", u""},           {u"", u"", u""},
      {u"ABC", u"ABC", u"ABC"},     {u"a", u"A", u""},            {u"CAT", u"ACT", u"CT"},
      {u"BANANA", u"ANANAS", u"ANANA"}, {u"HELLO", u"YELLOW", u"ELLO"}, {u"PAINT", u"PLANT", u"PANT"},
      {u"SUNDAY", u"SATURDAY", u"SUDAY"},
      // The order of the texts matters.
      {u"ABC", u"ACB", u"AB"},      {u"ACB", u"ABC", u"AC"},
      // Not exhaustive: leaving a list at an empty remainder skips longer texts.
      {u"TEA", u"EAT", u"T"},       {u"EAT", u"TEA", u"EA"},      {u"STONE", u"ONSET", u"ST"},
      {u"LISTEN", u"SILENT", u"LT"}, {u"XYZ", u"ZYX", u"X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.first) + " / " + Show(c.second));
    const Outcome<std::u16string> found = FindCommonText(c.first, c.second);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(Show(*found), Show(c.common));
    EXPECT_EQ(Show(literal::FindCommonText(c.first, c.second)), Show(c.common));
  }
}

TEST(ListMatchPairs, ListsFirstMatchesOrTheSinglePairAtBothStarts) {
  struct Case {
    std::u16string first, second;
    int32_t offset_first, offset_second;
    std::vector<MatchPair> pairs;
  } cases[] = {
      {u"CAT", u"ACT", 0, 0, {{1, 2}, {2, 1}, {3, 3}}},
      {u"CAT", u"ACT", 2, 0, {{3, 3}}},
      {u"CAT", u"ACT", 1, 1, {{3, 3}}},
      {u"ABC", u"ABD", 0, 0, {{1, 1}}},
      {u"XBA", u"ABA", 0, 0, {{2, 2}, {3, 1}}},
      {u"ABC", u"XYZ", 0, 0, {}},
      {u"ABC", u"ABC", 3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.first) + " / " + Show(c.second) + " from " + std::to_string(c.offset_first) + ", " +
                 std::to_string(c.offset_second));
    const std::vector<MatchPair> pairs = ListMatchPairs(c.first, c.second, c.offset_first, c.offset_second);
    EXPECT_EQ(pairs, c.pairs);
    const literal::Pairs expected = literal::ListMatchPairs(c.first, c.second, c.offset_first, c.offset_second);
    ASSERT_EQ(pairs.size(), expected.size());
    for (std::size_t k = 0; k < pairs.size(); ++k)
      EXPECT_EQ(std::make_pair(pairs[k].first, pairs[k].second), expected[k]);
  }
}

// Random texts over one alphabet; lengths kept where the literal search is quick.
class RandomTexts {
 public:
  RandomTexts(std::u16string alphabet, uint32_t seed) : alphabet_(std::move(alphabet)), rng_(seed) {}
  std::u16string Next(std::size_t max_length, std::size_t min_length = 0) {
    std::u16string text(min_length + rng_() % (max_length - min_length + 1), u' ');
    for (char16_t& unit : text) unit = alphabet_[rng_() % alphabet_.size()];
    return text;
  }
  std::mt19937& rng() { return rng_; }

 private:
  std::u16string alphabet_;
  std::mt19937 rng_;
};

// The production search against the literal one, with calls remembered from the first
// step and only after the usual threshold, with the reach table from the first step, with
// the bound's bits counted the plain way, and in the layouts of long texts: all must give
// the same text.
void ExpectSameAsLiteral(const std::u16string& first, const std::u16string& second) {
  const std::u16string expected = literal::FindCommonText(first, second);
  SearchLimits remember_all;
  remember_all.remember_after_steps = 0;
  SearchLimits reach_at_once;
  reach_at_once.reach_after_steps_per_cell = 0;
  reach_at_once.plain_bit_count = true;
  SearchLimits long_layouts;
  long_layouts.long_text_layouts = true;
  SearchLimits long_layouts_remember_all = remember_all;
  long_layouts_remember_all.long_text_layouts = true;
  long_layouts_remember_all.reach_after_steps_per_cell = 0;
  SearchLimits plain_descent;
  plain_descent.plain_descent = true;
  for (const SearchLimits& limits :
       {SearchLimits{}, remember_all, reach_at_once, long_layouts, long_layouts_remember_all, plain_descent}) {
    const Outcome<std::u16string> found = FindCommonText(first, second, limits);
    ASSERT_TRUE(found.ok()) << Show(first) << " / " << Show(second);
    ASSERT_EQ(*found, expected) << Show(first) << " / " << Show(second);
  }
}

const std::u16string kAlphabets[] = {
      u"ab",
      u"abcd",
      u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
      u"\u00e9\u00df\u4e2d\u6587\u0416\U0001F600e",  // accents, CJK, Cyrillic, a surrogate pair, 'e'
      {u'a', u'b', char16_t{0xD800}},                // a lone surrogate
};

// `per_alphabet` random pairs over each alphabet, from the given seed.
void ExpectSameOnRandomPairs(int per_alphabet, uint32_t seed) {
  for (std::size_t a = 0; a < std::size(kAlphabets); ++a) {
    RandomTexts texts(kAlphabets[a], seed + static_cast<uint32_t>(a));
    const std::size_t max_length = a < 2 ? 13 : 18;
    for (int k = 0; k < per_alphabet; ++k) {
      const std::u16string first = texts.Next(max_length), second = texts.Next(max_length);
      ASSERT_NO_FATAL_FAILURE(ExpectSameAsLiteral(first, second));
    }
  }
}

TEST(FindCommonTextDifferential, AgreesWithTheLiteralSearchOnRandomTexts) {
  ExpectSameOnRandomPairs(4200, 1000);  // 21,000 pairs
}

// A million pairs, outside the usual run:
//   test_fuzzy --gtest_also_run_disabled_tests --gtest_filter='*MillionRandomPairs*'
TEST(FindCommonTextDifferential, DISABLED_AgreesOnAMillionRandomPairs) {
  ExpectSameOnRandomPairs(200000, 77);
}

// Longer texts whose units rarely repeat keep the literal search quick, and reach the
// other layouts of the bound table: the 16-bit table (both texts over 64) and the bit
// rows over the first text (second over 64, first not).
TEST(FindCommonTextDifferential, AgreesOnLongTextsOfManyDistinctUnits) {
  std::u16string alphabet;
  for (char16_t unit = 0x4e00; unit < 0x4e00 + 400; ++unit) alphabet.push_back(unit);
  RandomTexts texts(alphabet, 7);
  for (int k = 0; k < 60; ++k) {
    std::u16string first = texts.Next(k % 3 == 0 ? 64 : 130, k % 3 == 0 ? 20 : 65), second = texts.Next(130, 65);
    // Share a stretch so that there is something to find.
    const std::size_t shared = std::min(first.size(), second.size()) / 2;
    second.replace(0, shared, first.substr(first.size() - shared));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsLiteral(first, second));
  }
}

// The bound's bits counted by shifts and masks (the way of processors without the
// instruction) against the instruction: the same text in the same number of steps, on
// texts up to 64 units and beyond (the bit rows over either text).
// The search with the usual limits and with `plain` give the same text in the same steps.
void ExpectSameSteps(const std::u16string& first, const std::u16string& second, const SearchLimits& plain) {
  SearchStatistics fast_cost, plain_cost;
  std::u16string fast_text, plain_text;
  ASSERT_TRUE(FindCommonTextInto(fast_text, first, second, {}, &fast_cost).ok());
  ASSERT_TRUE(FindCommonTextInto(plain_text, first, second, plain, &plain_cost).ok());
  ASSERT_EQ(plain_text, fast_text) << Show(first) << " / " << Show(second);
  ASSERT_EQ(plain_cost.steps, fast_cost.steps) << Show(first) << " / " << Show(second);
}

TEST(FindCommonTextDifferential, PlainBitCountTakesTheSameSteps) {
  SearchLimits plain;
  plain.plain_bit_count = true;
  for (std::size_t a = 0; a < std::size(kAlphabets); ++a) {
    RandomTexts texts(kAlphabets[a], 500 + static_cast<uint32_t>(a));
    for (int k = 0; k < 600; ++k) {
      const std::u16string first = texts.Next(k % 2 ? 64 : 100), second = texts.Next(k % 3 ? 64 : 100);
      ASSERT_NO_FATAL_FAILURE(ExpectSameSteps(first, second, plain));
    }
  }
}

// The first descent's chain taken alone when it is the whole result, against its frames
// written out: the same text in the same number of steps, on random texts, similar texts
// and the name pairs (and one whose last pair's list is run out after it). The frames of
// a long search first, so that both ways have the room that they need for every pair.
TEST(FindCommonTextDifferential, ChainAloneTakesTheSameSteps) {
  RandomTexts warm_up(u"abcd", 899);
  ASSERT_TRUE(FindCommonText(warm_up.Next(300, 300), warm_up.Next(300, 300)).ok());
  SearchLimits plain;
  plain.plain_descent = true;
  const auto expect_same = [&](const std::u16string& first, const std::u16string& second) {
    ExpectSameSteps(first, second, plain);
  };
  ASSERT_NO_FATAL_FAILURE(expect_same(u"xay", u"ab"));
  for (std::size_t a = 0; a < std::size(kAlphabets); ++a) {
    RandomTexts texts(kAlphabets[a], 900 + static_cast<uint32_t>(a));
    for (int k = 0; k < 600; ++k) {
      const std::u16string first = texts.Next(k % 2 ? 40 : 100), second = texts.Next(k % 3 ? 40 : 100);
      ASSERT_NO_FATAL_FAILURE(expect_same(first, second));
      // A copy with a few units changed, as a typing error leaves it.
      std::u16string similar = first;
      for (int edits = k % 4; edits-- > 0 && !similar.empty();)
        similar[texts.rng()() % similar.size()] = kAlphabets[a][texts.rng()() % kAlphabets[a].size()];
      ASSERT_NO_FATAL_FAILURE(expect_same(first, similar));
      ASSERT_NO_FATAL_FAILURE(expect_same(similar, first));
    }
  }
  for (const auto& [a, b] : testdata::ReadNamePairs()) {
    ASSERT_NO_FATAL_FAILURE(expect_same(a, b));
    ASSERT_NO_FATAL_FAILURE(expect_same(b, a));
  }
}

// Two equal texts, whose result is known before any table is built, against the first
// descent's frames written out: the same text, steps, memory and failure, under limits
// that leave the shortcut, the chain alone or both ways failing (budget, remembered
// calls, the table cap). As in ChainAloneTakesTheSameSteps, a long search first gives
// both ways the room that they need on the stack.
TEST(FindCommonTextDifferential, EqualTextsTakeTheSameWay) {
  const auto expect_same = [](const std::u16string& text, SearchLimits limits) {
    SearchStatistics fast_cost, plain_cost;
    std::u16string fast_text, plain_text;
    const Status fast = FindCommonTextInto(fast_text, text, text, limits, &fast_cost);
    limits.plain_descent = true;
    const Status plain = FindCommonTextInto(plain_text, text, text, limits, &plain_cost);
    ASSERT_EQ(fast.ok(), plain.ok()) << Show(text);
    if (!fast.ok()) {
      ASSERT_EQ(fast.failure().code, plain.failure().code) << Show(text);
    }
    ASSERT_EQ(fast_text, plain_text) << Show(text);
    ASSERT_EQ(fast_cost.steps, plain_cost.steps) << Show(text);
    if (text.size() <= 64) {
      ASSERT_EQ(fast_cost.table_bytes, plain_cost.table_bytes) << Show(text);
    }
  };
  RandomTexts warm_up(u"abcd", 899);
  ASSERT_TRUE(FindCommonText(warm_up.Next(300, 300), warm_up.Next(300, 300)).ok());
  RandomTexts texts(kAlphabets[2], 77);
  for (std::size_t length : {2, 3, 17, 63, 64, 65, 100}) {
    const std::u16string text = texts.Next(length, length);
    const uint64_t chain_steps = 3 * length;  // both lengths, then one step a unit
    SearchLimits tight, short_budget, remember_early, small_cap;
    tight.step_budget = chain_steps;
    short_budget.step_budget = chain_steps - 1;
    remember_early.remember_after_steps = chain_steps;
    small_cap.table_bytes = 16;
    for (const SearchLimits& limits : {SearchLimits{}, tight, short_budget, remember_early, small_cap})
      ASSERT_NO_FATAL_FAILURE(expect_same(text, limits));
  }
  for (const std::u16string text : {u"Anna Anna", u"\U0001F600\u00e9", u"x\xD800y"})
    ASSERT_NO_FATAL_FAILURE(expect_same(text, {}));
}

// The steps a search counts depend on its two texts alone: each search on a thread of its
// own (whose stack and links start empty) counts what it counts on a thread that a long
// search has left with large tables, with the same text. The first search on a thread
// used to take the general way for want of room and count more ("ba"/"ba": 10, then 6).
TEST(FindCommonTextDifferential, StepsDoNotDependOnEarlierSearchesOfTheThread) {
  std::vector<std::pair<std::u16string, std::u16string>> pairs = {
      {u"ba", u"ba"}, {u"ab", u"ba"}, {u"Anna Smith", u"Ana Smyth"}, {u"STAR", u"RAT"}};
  RandomTexts texts(kAlphabets[1], 31);
  for (std::size_t length : {3, 20, 64, 65, 150}) pairs.emplace_back(texts.Next(length, length), texts.Next(length, length));
  for (const SearchLimits& limits : {SearchLimits{}, SearchLimits{.table_bytes = 16}}) {
    for (const auto& [first, second] : pairs) {
      SearchStatistics fresh_cost, warm_cost;
      std::u16string fresh_text, warm_text;
      bool fresh_ok = false;
      std::thread([&] { fresh_ok = FindCommonTextInto(fresh_text, first, second, limits, &fresh_cost).ok(); }).join();
      RandomTexts warm_up(u"abcd", 899);
      ASSERT_TRUE(FindCommonText(warm_up.Next(300, 300), warm_up.Next(300, 300)).ok());
      const bool warm_ok = FindCommonTextInto(warm_text, first, second, limits, &warm_cost).ok();
      ASSERT_EQ(fresh_ok, warm_ok) << Show(first) << " / " << Show(second);
      EXPECT_EQ(fresh_text, warm_text) << Show(first) << " / " << Show(second);
      EXPECT_EQ(fresh_cost.steps, warm_cost.steps) << Show(first) << " / " << Show(second);
    }
  }
}

TEST(FindCommonTextDifferential, AgreesOnTheNamePairs) {
  const auto pairs = testdata::ReadNamePairs();
  if (pairs.empty()) GTEST_SKIP() << "the shared name pairs are not there";
  for (const auto& [a, b] : pairs) {
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsLiteral(a, b));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsLiteral(b, a));
  }
}

TEST(FindCommonTextLimits, StopsAtTheStepBudget) {
  RandomTexts texts(u"abcd", 3);
  std::u16string first = texts.Next(400), second = texts.Next(400);
  first.resize(400, u'a');
  second.resize(400, u'b');
  SearchLimits limits;
  limits.step_budget = 1000;
  const Outcome<std::u16string> found = FindCommonText(first, second, limits);
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.failure().code, FailureCode::kBudgetExceeded);
  EXPECT_TRUE(FindCommonText(first, second).ok());  // within the usual budget
}

TEST(FindCommonTextLimits, RefusesTablesBeyondTheCap) {
  const std::u16string first(20000, u'a'), second(20000, u'a');  // a table of 20,001 squared cells
  const Outcome<std::u16string> found = FindCommonText(first, second);
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.failure().code, FailureCode::kOutOfMemory);
  SearchLimits small;
  small.table_bytes = 1000;
  EXPECT_EQ(FindCommonText(u"BANANA", u"ANANAS", small).failure().code, FailureCode::kOutOfMemory);
}

// The recursion would be as deep as the shorter text; the search keeps its own stack.
TEST(FindCommonTextLimits, DeepSearchesNeedNoMachineStack) {
  std::u16string text;
  for (int k = 0; k < 3000; ++k) text += u"ab";
  const Outcome<std::u16string> found = FindCommonText(text, text);
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found->size(), text.size());
  const std::u16string long_text(200000, u'x');
  EXPECT_EQ(FindCommonText(long_text, u"xx").value(), u"xx");
  EXPECT_EQ(FindCommonText(u"xx", long_text).value(), u"xx");
}

}  // namespace
}  // namespace lorvane::fuzzy
