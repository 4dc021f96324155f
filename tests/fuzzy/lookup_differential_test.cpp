// The fuzzy lookups' search against the brute force: every item scored by
// lvFUZZYCOMPARE_Function(key, item, 3, FALSE) through the method table, ranked by score
// and then by position. Random tables over small alphabets (many equal scores), name-like
// tables from the shared name pairs, and keys long enough to use several words of the
// bit vector or none; tops and minimum scores that cut at and between scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/text_primitives.h"
#include "component/values/utf.h"
#include "fuzzy/blocked_key_index.h"
#include "fuzzy/fuzzy_key_index.h"
#include "fuzzy/lookup_bound.h"
#include "fuzzy/lookup_score.h"
#include "hosting/instance.h"
#include "name_pairs.h"

namespace lorvane::fuzzy {
namespace {

double BruteScore(clsLorvane& self, const std::u16string& key, const std::u16string& item) {
  std::vector<WorksheetValue> args = {TextValue(key), TextValue(item), WorksheetValue::Number(3),
                                      WorksheetValue::Boolean(false), WorksheetValue::Missing(),
                                      WorksheetValue::Missing()};
  return self.Call("lvFUZZYCOMPARE_Function", args).value().number();
}

// Every item's score, in item order (empty items left out).
std::vector<RankedKey> BruteScores(clsLorvane& self, const std::u16string& key, const std::vector<std::u16string>& items) {
  std::vector<RankedKey> all;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].empty()) all.push_back({i, BruteScore(self, key, items[i])});
  return all;
}

// The matches ranked: by score, then by item.
std::vector<RankedKey> BruteRank(std::vector<RankedKey> all, const KeyQuery& query) {
  std::erase_if(all, [&](const RankedKey& k) { return !(k.score > 0) || k.score < query.min_score; });
  std::stable_sort(all.begin(), all.end(), [](const RankedKey& a, const RankedKey& b) { return a.score > b.score; });
  if (all.size() > query.top) all.resize(query.top);
  return all;
}

std::u16string RandomText(std::mt19937& random, const std::u16string& alphabet, std::size_t min_length,
                          std::size_t max_length) {
  std::uniform_int_distribution<std::size_t> length(min_length, max_length), unit(0, alphabet.size() - 1);
  std::u16string text(length(random), u' ');
  for (char16_t& c : text) c = alphabet[unit(random)];
  return text;
}

class LookupDifferential : public ::testing::Test {
 protected:
  void SetUp() override { lorvane_ = std::move(CreateInstance().value()); }

  // Checks every key against the table with a few tops and minimum scores.
  static constexpr KeyQuery kQueries[] = {{.top = 1, .min_score = 0},       {.top = 1, .min_score = 0.666666666666666},
                                           {.top = 3, .min_score = 0},       {.top = 5, .min_score = 0.5},
                                           {.top = 1000000, .min_score = 0}, {.top = 2, .min_score = 1}};

  void Check(const std::vector<std::u16string>& items, const std::vector<std::u16string>& keys,
             std::span<const KeyQuery> queries = kQueries) {
    FuzzyKeyIndex index;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!items[i].empty()) index.Add(i, UpperText(items[i]));
    index.Finish();
    std::vector<RankedKey> found;
    for (const std::u16string& key : keys) {
      const std::vector<RankedKey> scores = BruteScores(*lorvane_, key, items);
      for (const KeyQuery& query : queries) {
        SCOPED_TRACE(Utf16ToUtf8(key) + " top " + std::to_string(query.top) + " min " + std::to_string(query.min_score));
        const std::vector<RankedKey> expected = BruteRank(scores, query);
        SearchLimits budget;
        ASSERT_TRUE(index.Find(search_, *lorvane_, UpperText(key), query, budget, found).ok());
        ASSERT_EQ(found, expected);
        KeyQuery every = query;
        every.every_key = true;
        SearchLimits every_budget;
        ASSERT_TRUE(index.Find(search_, *lorvane_, UpperText(key), every, every_budget, found).ok());
        ASSERT_EQ(found, expected);
      }
    }
  }

  std::unique_ptr<clsLorvane> lorvane_;
  KeySearch search_;
};

TEST_F(LookupDifferential, RandomTablesOverSmallAlphabets) {
  std::mt19937 random(20261225);
  for (const std::u16string alphabet : {u"AB", u"abc", u"ABCDEFGH", u"aAbBé"}) {
    std::vector<std::u16string> items, keys;
    for (int i = 0; i < 2000; ++i) items.push_back(RandomText(random, alphabet, 0, 12));
    for (int i = 0; i < 40; ++i) keys.push_back(RandomText(random, alphabet, 0, 14));
    keys.push_back(items[7]);  // a key that is in the table, perhaps more than once
    Check(items, keys);
  }
}

// Equal items are one entry of the index, scored once: their positions still rank as
// the copies would, the earliest first, and a top that ends inside a tie of copies (or
// of different items with the same score) keeps the earliest positions of the tie.
TEST_F(LookupDifferential, RepeatedItemsRankAsTheirCopies) {
  std::mt19937 random(20270102);
  const std::vector<std::u16string> distinct = {u"Acme Corporation", u"ACME CORPORATION", u"Acme Corp", u"Globex",
                                                u"Initech", u"Initrode", u"acme corporatio", u"Corporation Acme"};
  std::vector<std::u16string> items;
  for (int i = 0; i < 1500; ++i) items.push_back(distinct[random() % distinct.size()]);
  items.push_back(u"");
  const std::vector<std::u16string> keys = {u"Acme Corporation", u"acme corp", u"Initec", u"Glob", u"Corporation"};
  static constexpr KeyQuery queries[] = {{.top = 1, .min_score = 0}, {.top = 2, .min_score = 0},
                                         {.top = 37, .min_score = 0}, {.top = 400, .min_score = 0.5},
                                         {.top = 1000000, .min_score = 0}};
  Check(items, keys, queries);
}

TEST_F(LookupDifferential, NameLikeTables) {
  const auto pairs = testdata::ReadNamePairs();
  if (pairs.empty()) GTEST_SKIP() << "the shared name pairs are not there";
  std::vector<std::u16string> items, keys;
  for (std::size_t i = 0; i < pairs.size() && i < 1500; ++i) items.push_back(pairs[i].first);
  for (std::size_t i = 0; i < pairs.size() && keys.size() < 60; i += 25) keys.push_back(pairs[i].second);
  keys.push_back(u"");
  Check(items, keys);
}

TEST_F(LookupDifferential, KeysOfSeveralWordsAndKeysWithoutABitVector) {
  std::mt19937 random(7);
  std::vector<std::u16string> items, keys;
  for (int i = 0; i < 40; ++i) items.push_back(RandomText(random, u"ABCDEFGHIJ", 50, 200));
  for (int i = 0; i < 6; ++i) keys.push_back(RandomText(random, u"ABCDEFGHIJ", 60, 200));
  Check(items, keys);
  // Items with more than 255 units of one bucket, whose bucket counts cannot be used.
  Check({std::u16string(300, u'A') + u"B", u"AB", std::u16string(260, u'a'), u"BA"}, {u"AAB", std::u16string(270, u'A')});
  // A key too long for a bit vector, against short items (long pairs of random texts
  // take the comparison past its own budget).
  std::vector<std::u16string> short_items;
  for (int i = 0; i < 30; ++i) short_items.push_back(RandomText(random, u"ABCDEFGHIJ", 1, 40));
  const KeyQuery some{.top = 5, .min_score = 0};
  Check(short_items, {RandomText(random, u"ABCDEFGHIJ", kMaxBitVectorKey + 1, kMaxBitVectorKey + 50)},
        std::span(&some, 1));
}

// Blocks: each key ranked among the items of its own block only.
TEST_F(LookupDifferential, BlocksRankWithinThemselves) {
  std::mt19937 random(12);
  std::vector<std::u16string> items, blocks;
  BlockedKeyIndex index;
  for (std::size_t i = 0; i < 1500; ++i) {
    items.push_back(RandomText(random, u"abcdefg", 0, 10));
    blocks.push_back(std::u16string(1, static_cast<char16_t>(u'0' + random() % 4)));
    index.Add(i, items.back(), Utf16ToUtf8(blocks.back()));
  }
  index.Finish();
  std::vector<RankedKey> found;
  std::size_t matches = 0;
  for (int k = 0; k < 30; ++k) {
    const std::u16string key = RandomText(random, u"abcdefg", 1, 10);
    const std::u16string block(1, static_cast<char16_t>(u'0' + k % 5));  // block 4 holds nothing
    SCOPED_TRACE(Utf16ToUtf8(key) + " in block " + Utf16ToUtf8(block));
    std::vector<std::u16string> in_block = items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (blocks[i] != block) in_block[i].clear();
    const KeyQuery query{.top = 4, .min_score = 0.4};
    SearchLimits budget;
    ASSERT_TRUE(index.Find(search_, *lorvane_, key, Utf16ToUtf8(block), query, budget, found).ok());
    ASSERT_EQ(found, BruteRank(BruteScores(*lorvane_, key, in_block), query));
    matches += found.size();
  }
  EXPECT_GT(matches, 30u) << "the keys found matches";
}

// The score and its bound on their own, for a failure that names the pair.
TEST_F(LookupDifferential, ScoreIsTheComparisonsAndTheBoundIsAboveIt) {
  std::mt19937 random(99);
  KeyProfile profile;
  for (int i = 0; i < 3000; ++i) {
    const std::u16string key = UpperText(RandomText(random, u"ABCDE", 0, 90));
    const std::u16string item = UpperText(RandomText(random, u"ABCDE", 1, 90));
    SCOPED_TRACE(Utf16ToUtf8(key) + " / " + Utf16ToUtf8(item));
    SearchLimits budget;
    const double score = LookupScore(*lorvane_, key, item, budget).value();
    ASSERT_EQ(score, BruteScore(*lorvane_, key, item));
    profile.Set(key);
    ASSERT_LE(score, profile.Bound(item));
    ASSERT_LE(profile.Bound(item), LengthRatioBound(key.size(), item.size()));
  }
}

int32_t LcsByTable(std::u16string_view a, std::u16string_view b) {
  std::vector<int32_t> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (const char16_t unit : a) {
    for (std::size_t j = 0; j < b.size(); ++j)
      next[j + 1] = unit == b[j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
    std::swap(row, next);
  }
  return row[b.size()];
}

TEST_F(LookupDifferential, BitParallelCommonSubsequenceIsTheTables) {
  std::mt19937 random(3);
  KeyProfile profile;
  for (int i = 0; i < 2000; ++i) {
    const std::u16string key = RandomText(random, u"ABCD\u0416", 1, 300);
    const std::u16string item = RandomText(random, u"ABCD\u0416", 0, 300);
    SCOPED_TRACE(Utf16ToUtf8(key) + " / " + Utf16ToUtf8(item));
    profile.Set(key);
    ASSERT_EQ(profile.Lcs(item), LcsByTable(key, item));
  }
}

}  // namespace
}  // namespace lorvane::fuzzy
