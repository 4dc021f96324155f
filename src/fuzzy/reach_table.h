// How far a call of the common-text search can reach: for each pair of starts (a, b),
// the smallest distance to the best text at which a call on first[a..] and second[b..]
// can no longer lengthen the best text.
//
// While the best text stays as it is, what a call does depends only on its starts and on
// g, the best length minus its prefix length: it lengthens the best text exactly when its
// course reaches a candidate more than g units below it. That holds for every g below a
// threshold and for none from it on (the reach, At(a, b)), and the threshold never grows
// when b moves right. Both follow from the way the call's rows behave:
//  - a row from (a, x) visits the pairs (i, first match of first[i] at or after x), for i
//    from a on, until a pair's child can lengthen the best text (then the call does) or
//    a pair leaves fewer than g units after it in either text; after such a stop the row
//    only moves its cursors (the matches of the later units, each from the last), and the
//    next row starts after the last of them;
//  - the smaller g is, the later a row stops, and the next row after a later stop starts
//    no further right;
//  - a row from further left meets at every unit of first a match no further right, whose
//    child reaches no less (by induction from the ends of the texts), and a pair at which
//    it stops before the other row's lengthening pair would stop that row there too.
// So a call can be skipped exactly when g >= At(a, b), which is tighter than the longest
// common subsequence of the remainders, often by half, on prose: the search then
// explores only calls that do lengthen the best text.
//
// Built by one pass over the pairs of starts, b from the end of second, a from the end of
// first: each row's pairs give the most that a child can reach before the row stops, and
// the row's stop, found on a chain of the row's pairs by remainder, gives where the next
// row starts, whose reach is known.
#pragma once

#include <cstdint>
#include <vector>

#include "component/values/failure.h"
#include "fuzzy/match_index.h"
#include "fuzzy/table_memory.h"

namespace lorvane::fuzzy {

class ReachTable {
 public:
  // Texts longer than this keep to the other bounds (the table holds 16-bit values).
  static constexpr int32_t kLongestText = 65534;

  // Builds the table for texts of these lengths; adds its work to `steps`. On failure
  // (out of memory) it holds nothing and keeps no memory.
  Status Build(const MatchIndex& index, int32_t first_length, int32_t second_length, TableMemory& memory,
               uint64_t& steps);

  // The reach of a call on first[a..] and second[b..] (0-based starts, up to the lengths).
  int32_t At(int32_t a, int32_t b) const {
    return reach_[static_cast<std::size_t>(b) * height_ + static_cast<std::size_t>(a)];
  }


 private:
  Status BuildTables(const MatchIndex& index, TableMemory& memory, uint64_t& steps);

  int32_t n_ = 0, m_ = 0;
  std::size_t width_ = 1, height_ = 1;  // m + 1, n + 1
  // By start in second, then in first: the order in which the table is built.
  std::vector<uint16_t> reach_;      // (m + 1) columns of n + 1
  // While building: where a stopped row's cursor ends, by position in second, then in
  // first (m + 1 columns of n); the chain of a row's pairs; the last pair of each row.
  std::vector<uint16_t> walk_end_;
  struct ChainPair {
    uint16_t position;  // in first
    uint16_t match;     // in second
    uint16_t rest;      // units left after the pair in the shorter remainder
  };
  std::vector<ChainPair> chain_;
  std::vector<int32_t> last_pair_;
};

}  // namespace lorvane::fuzzy
