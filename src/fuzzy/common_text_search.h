// The common-text search of the fuzzy functions.
//
// FindCommonText builds common texts (characters found in both texts in the same order)
// depth first, one character at a time, and keeps the longest one that its visiting
// order reaches: for each start in the second text, lists of candidate first matches
// (ListMatchPairs), each visited pair extended by a search of the two remainders, with
// cursors that jump to the pair being worked on, and a list abandoned at an empty
// remainder or when the remainders are too short to beat the best text. The order is
// part of the result: the search is not exhaustive, and among common texts of the same
// length the first one reached wins.
//
//   FindCommonText(u"CAT", u"ACT")        // "CT"
//   FindCommonText(u"TEA", u"EAT")        // "T" (not "EA": the order decides)
//
// Written out as recursion the search takes exponential time and stack as deep as the
// shorter text. This one gives the same text on every input with an explicit stack, and
// skips only work that provably cannot change the result: a call whose remainders'
// longest common subsequence cannot lift it above the best text, and on longer searches
// every call that its reach (fuzzy/reach_table.h) shows cannot, and calls already made
// with the same starts and the same distance to the best (whose effect is remembered).
// Its tables are capped and its work is counted; past either limit it fails with
// kOutOfMemory or kBudgetExceeded instead of freezing or exhausting its host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "component/values/failure.h"

namespace lorvane::fuzzy {

struct SearchLimits {
  // Counted steps (table cells built, lists opened, pairs visited, calls made or
  // recalled): one to three seconds of work on one core. Names and sentences take a few
  // hundred steps, one search on passages of prose of 2,000 units about 10^7, of 5,000
  // units about 6 * 10^7 (a comparison with its out-of-order passes about three times as
  // many); texts too long for the reach table (both over about 5,600 units) can take
  // far more.
  static constexpr uint64_t kDefaultStepBudget = 200'000'000;
  // All tables of one search together: the longest-common-subsequence table (four bytes
  // per pair of positions when both texts are longer than 64: 100 MB for two texts of
  // 5,000), the next-match index, the stack and the remembered calls.
  static constexpr std::size_t kDefaultTableBytes = std::size_t{256} << 20;

  uint64_t step_budget = kDefaultStepBudget;
  std::size_t table_bytes = kDefaultTableBytes;
  // Calls are remembered once a search has taken this many steps; below it the lookups
  // cost more than they save. Any value gives the same result.
  uint64_t remember_after_steps = 4096;
  // Once a search has taken this many steps per pair of positions, it builds the table of
  // how far each call can reach (fuzzy/reach_table.h), which costs about one step per
  // pair, and skips with it every call that cannot lengthen the best text: searches that
  // end sooner (nearly all short texts) never pay for it. 0 builds it at once.
  // Any value gives the same result.
  uint32_t reach_after_steps_per_cell = 1;
  // For tests: the layouts that long texts get (the 16-bit bound table and the sorted
  // positions of each unit) whatever the lengths, so that short texts, which the plain
  // recursion can check, reach them too. Any value gives the same result.
  bool long_text_layouts = false;
  // For tests: the bound's bits counted by shifts and masks, as on a processor without a
  // population count instruction, so that this way runs here too. Any value gives the
  // same result.
  bool plain_bit_count = false;
  // For tests: the first descent's frames written even when its chain alone is the
  // whole result. Any value gives the same result in the same steps.
  bool plain_descent = false;
};

// A candidate first match: 1-based positions in the first and the second text.
struct MatchPair {
  int32_t first;
  int32_t second;
  friend bool operator==(const MatchPair&, const MatchPair&) = default;
};

// For each position of first after offset_first, in order, the first position of second
// after offset_second that holds the same code unit; when the first units of both
// remainders are equal, that pair alone.
std::vector<MatchPair> ListMatchPairs(std::u16string_view first, std::u16string_view second,
                                      int32_t offset_first, int32_t offset_second);

// The common text that the search reaches, comparing code units exactly.
Outcome<std::u16string> FindCommonText(std::u16string_view first, std::u16string_view second,
                                       const SearchLimits& limits = {});

// What a search cost.
struct SearchStatistics {
  uint64_t steps = 0;
  std::size_t table_bytes = 0;
};

// The same into `text` (emptied first; its memory is reused, and it is left empty when
// the search fails); what it cost into `statistics` when given.
Status FindCommonTextInto(std::u16string& text, std::u16string_view first, std::u16string_view second,
                          const SearchLimits& limits = {}, SearchStatistics* statistics = nullptr);

// What the last FindCommonText on this thread cost, for benchmarks.
SearchStatistics LastSearchStatistics();

}  // namespace lorvane::fuzzy
