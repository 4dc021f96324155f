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
// Keys longer than this get no bit vector (its masks would take words times distinct
// units); their bound uses M in place of the LCS, which (b) above allows.
inline constexpr std::size_t kMaxBitVectorKey = 4096;

// The length ratio bound of a key of length m against items of length n (not both 0).
inline double LengthRatioBound(std::size_t m, std::size_t n) {
  const double shorter = static_cast<double>(m < n ? m : n), longer = static_cast<double>(m < n ? n : m);
  return shorter / longer + kBoundMargin;
}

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
  // The cost of the bound per unit of an item: the words of the bit vector, at least 1.
  std::size_t cost_per_unit() const { return words_ > 0 ? words_ : 1; }

  // (LCS + w (M - LCS)) / max(m, n) + kBoundMargin for an item of n units (n > 0).
  double Bound(std::u16string_view item);

  // The parts of the bound, for tests: the LCS and M of the key and `item` (the LCS 0
  // for a key without a bit vector).
  int32_t Lcs(std::u16string_view item);
  int32_t SharedUnits(std::u16string_view item);

 private:
  void Clear();

  std::u16string key_;  // a copy: the slots of its units are cleared from it
  std::size_t words_ = 0;
  std::unique_ptr<uint32_t[]> slot_;  // by unit: its slot, 0 for units the key lacks
  std::vector<uint64_t> masks_;       // by slot, words_ words each; slot 0 all zero
  std::vector<uint32_t> counts_;      // by slot: occurrences in the key
  std::vector<uint32_t> used_;        // by slot: scratch for SharedUnits, all 0 between items
  std::vector<uint64_t> row_;         // scratch: the bit vector of a long key
};

}  // namespace lorvane::fuzzy
