// The fuzzy lookups' index of a list of keys, and the search for the best of them.
//
//   FuzzyKeyIndex index;
//   index.Add(0, u"JONES");  index.Add(1, u"SMYTH");  index.Add(2, u"SMITH");   // upper-cased
//   index.Finish();
//   KeySearch search;                    // one per thread: its scratch tables
//   SearchLimits budget;                 // one per lookup: shared by its comparisons
//   std::vector<RankedKey> best;
//   index.Find(search, self, u"SMITH", {.top = 2}, budget, best);   // {2, 1.0}, {1, 0.8...}
//
// The result is exactly that of scoring every key (lookup_score.h) and ranking by score,
// highest first, equal scores to the lower id, keeping the keys whose score is above 0 and
// at least min_score. Equal keys are one entry that keeps its ids in order and is scored
// once: a list of a million copies of one name costs one comparison, and its ids rank as
// the copies would, the earliest first. Keys are visited by length, the lengths nearest the key's first (a
// length ratio bounds the score, lookup_bound.h); each visited key gets the bound of its
// common subsequence and shared units and waits in a queue, best bound first; a key is
// compared only when no key outside the queue could rank above it, and keys whose bound
// cannot reach the threshold (min_score, or the current top-th score) are never compared.
// The index is read only by Find, so threads may search one index at once, each with its
// own KeySearch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "component/values/failure.h"
#include "fuzzy/common_text_search.h"
#include "fuzzy/lookup_bound.h"
#include "fuzzy/lookup_score.h"

namespace lorvane {
class FunctionContext;
}

namespace lorvane::fuzzy {

struct RankedKey {
  std::size_t id;
  double score;
  friend bool operator==(const RankedKey&, const RankedKey&) = default;
};

struct KeyQuery {
  std::size_t top = 1;    // at most this many keys, best first
  double min_score = 0;   // a key ranks only with a score at least this (and above 0)
  bool every_key = false;  // score every key, the bounds unused: the reference for checks
};

// The scratch of one thread's searches.
struct KeySearch {
  KeyProfile profile;
  struct Candidate {
    double bound;
    std::size_t item;  // index into the index's items
  };
  std::vector<Candidate> queue;
  std::vector<RankedKey> top;  // a heap, the worst ranked key first
};

class FuzzyKeyIndex {
 public:
  FuzzyKeyIndex();
  FuzzyKeyIndex(FuzzyKeyIndex&& other) noexcept;
  FuzzyKeyIndex& operator=(FuzzyKeyIndex&&) = delete;

  // Adds a key, upper-cased and not empty; ids must rise from call to call. A key equal to
  // one added before joins its entry.
  void Add(std::size_t id, std::u16string_view key);
  // Done adding: groups the keys by length. Find needs it.
  void Finish();

  // The distinct keys.
  std::size_t size() const { return items_.size(); }
  std::size_t memory_bytes() const {
    return units_.capacity() * sizeof(char16_t) + items_.capacity() * sizeof(Item) +
           lengths_.capacity() * sizeof(LengthGroup) + ids_.capacity() * sizeof(std::size_t);
  }

  // The best keys for `key` (upper-cased) into `out`, best first. The bounds' work and
  // every comparison draw on `budget`; past it the search fails (kBudgetExceeded).
  Status Find(KeySearch& search, FunctionContext& self, std::u16string_view key, const KeyQuery& query,
              SearchLimits& budget, std::vector<RankedKey>& out) const;

 private:
  struct Item {
    std::size_t id;  // the first of its ids
    std::size_t offset;  // into units_
    std::size_t length;
    UnitBuckets buckets;
    std::size_t ids_begin = 0, ids_end = 0;  // all its ids, in ids_[ids_begin, ids_end), after Finish
  };
  struct LengthGroup {
    std::size_t length;
    std::size_t begin, end;  // items_[begin, end), in id order
  };
  std::u16string_view Text(const Item& item) const { return std::u16string_view(units_).substr(item.offset, item.length); }
  // Offers the ids of an item with its score, in order, while they may rank.
  template <class Ranking>
  void OfferIds(Ranking& ranking, const Item& item, double score) const;

  // While adding: the items by their text, to find a key's equal; and the ids of keys that
  // joined an earlier item, with that item's index.
  struct TextHash {
    const FuzzyKeyIndex* index;
    std::size_t operator()(std::size_t item) const;
  };
  struct TextEqual {
    const FuzzyKeyIndex* index;
    bool operator()(std::size_t a, std::size_t b) const;
  };
  std::unordered_set<std::size_t, TextHash, TextEqual> by_text_;
  struct Joined {
    std::size_t item, id;
  };
  std::vector<Joined> joined_;

  std::u16string units_;
  std::vector<Item> items_;
  std::vector<std::size_t> ids_;  // every item's ids, item after item
  std::vector<LengthGroup> lengths_;  // by length, ascending
};

}  // namespace lorvane::fuzzy
