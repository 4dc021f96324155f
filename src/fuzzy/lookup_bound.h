// Upper bounds of the lookup score (lookup_score.h) of one key against many items, cheap
// enough to compute for every item of a list so that only the items that may rank are
// compared.
//
// Why they hold. For a key and an item, let L be the longer text, S the shorter, lenL the
// length of L, C the common text of the search and n_1, n_2, ... the lengths of the common
// texts of the out-of-order passes, weighted w, w^2, ... with w = 0.75. Then
//
//   score = (|C| + n_1 w + n_2 w^2 + ...) / lenL.
//
// (a) C is a common subsequence of L and S, so |C| <= LCS, the length of their longest
//     common subsequence (the search is not exhaustive and may find less, never more).
// (b) Each pass searches what the earlier ones left (their characters removed from both
//     copies), so C and the pass texts together use each character of either text at most
//     once: |C| + n_1 + n_2 + ... <= M, the number of characters the two texts share
//     counted with their multiplicity (for each unit, the smaller of its two counts).
// (c) w^k <= w for k >= 1, so the passes add at most w (M - |C|).
// Hence score <= (|C| + w (M - |C|)) / lenL <= (LCS + w (M - LCS)) / lenL, the second step
// because 1 - w > 0 and |C| <= LCS; and since LCS <= M <= lenS that is at most lenS / lenL,
// the length ratio, which needs no look at the texts at all.
//
// (d) M itself may be replaced by anything above it. Counting units by bucket (the low
//     five bits of the unit) gives one: for each bucket, the smaller of the two texts'
//     counts is at least the sum of the smaller counts of its units, because
//     min(a1 + a2, b1 + b2) >= min(a1, b1) + min(a2, b2). Thirty-two counts per text, kept
//     with each item, give that bound without reading the item's text; the LCS is then
//     computed only for the items it leaves.
//
// Floating point: the score is a sum of rounded terms and may lie a few units in the last
// place above its real value; every bound is given with kBoundMargin added, far above
// that error and far below any difference between scores that matters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::fuzzy {

inline constexpr double kBoundMargin = 1e-9;
// w, the weight of the first out-of-order pass (kLookupStrength of lookup_score.h).
inline constexpr double kLookupBoundWeight = 0.75;
// Keys longer than this get no bit vector (its masks would take words times distinct
// units); their bound uses M in place of the LCS, which (b) above allows.
inline constexpr std::size_t kMaxBitVectorKey = 4096;

// The length ratio bound of a key of length m against items of length n (not both 0).
inline double LengthRatioBound(std::size_t m, std::size_t n) {
  const double shorter = static_cast<double>(m < n ? m : n), longer = static_cast<double>(m < n ? n : m);
  return shorter / longer + kBoundMargin;
}

// A text's units counted by bucket, for (d); a count above 255 makes the counts unusable
// (a smaller count would not bound M), and the exact count is taken instead.
struct UnitBuckets {
  uint8_t count[32] = {};
  bool overflow = false;
};
UnitBuckets CountBuckets(std::u16string_view text);
// The sum over the buckets of the smaller count: at least M. Neither may overflow.
int32_t SharedBucketBound(const UnitBuckets& a, const UnitBuckets& b);

// One key, prepared for the bound against any number of items: the key's bit masks for
// the bit-parallel longest common subsequence (one bit per key position, 64 to a word) and
// its count of each unit.
class KeyProfile {
 public:
  KeyProfile();
  ~KeyProfile();
  KeyProfile(const KeyProfile&) = delete;  // owns its unit tables
  KeyProfile& operator=(const KeyProfile&) = delete;

  // Prepares for `key` (upper-cased); forgets the last key.
  void Set(std::u16string_view key);
  // The cost of the common subsequence per unit of an item: the words of the bit vector.
  std::size_t cost_per_unit() const { return words_; }

  // (LCS + w (M - LCS)) / max(m, n) + kBoundMargin for an item of n units (n > 0).
  double Bound(std::u16string_view item) {
    const int32_t shared = SharedUnits(item);
    return BoundOf(words_ > 0 ? Lcs(item) : shared, shared, item.size());
  }
  // The same from its parts; M may be replaced by anything above it (min(m, n)), the LCS
  // by anything between it and M.
  double BoundOf(int32_t lcs, int32_t shared, std::size_t n) const {
    const double longer = static_cast<double>(key_.size() > n ? key_.size() : n);
    return (lcs + kLookupBoundWeight * (shared - lcs)) / longer + kBoundMargin;
  }
  bool has_bit_vector() const { return words_ > 0; }
  const UnitBuckets& buckets() const { return buckets_; }

  // The parts of the bound: the LCS (0 for a key without a bit vector) and M of the key
  // and `item`.
  int32_t Lcs(std::u16string_view item);
  int32_t SharedUnits(std::u16string_view item);

 private:
  void Clear();

  std::u16string key_;  // a copy: the slots of its units are cleared from it
  UnitBuckets buckets_;
  std::size_t words_ = 0;
  std::unique_ptr<uint32_t[]> slot_;  // by unit: its slot, 0 for units the key lacks
  std::vector<uint64_t> masks_;       // by slot, words_ words each; slot 0 all zero
  std::vector<uint32_t> counts_;      // by slot: occurrences in the key
  std::vector<uint32_t> used_;        // by slot: scratch for SharedUnits, all 0 between items
  std::vector<uint64_t> row_;         // scratch: the bit vector of a long key
};

}  // namespace lorvane::fuzzy
