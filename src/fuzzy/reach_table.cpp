#include "fuzzy/reach_table.h"

#include <algorithm>

namespace lorvane::fuzzy {

Status ReachTable::Build(const MatchIndex& index, int32_t first_length, int32_t second_length, TableMemory& memory,
                         uint64_t& steps) {
  n_ = first_length;
  m_ = second_length;
  width_ = static_cast<std::size_t>(m_) + 1;
  height_ = static_cast<std::size_t>(n_) + 1;
  const Status built = BuildTables(index, memory, steps);
  // The working tables go back in any case, the reach itself on failure.
  memory.Release(walk_end_);
  memory.Release(chain_);
  memory.Release(last_pair_);
  if (!built.ok()) memory.Release(reach_);
  return built;
}

Status ReachTable::BuildTables(const MatchIndex& index, TableMemory& memory, uint64_t& steps) {
  const int32_t n = n_, m = m_;
  const std::size_t w = width_;
  LV_TRY(memory.Fit(reach_, height_ * w));  // zero: nothing reaches
  LV_TRY(memory.Size(walk_end_, static_cast<std::size_t>(n) * w));
  LV_TRY(memory.Size(chain_, static_cast<std::size_t>(n)));
  LV_TRY(memory.Size(last_pair_, w));

  // The columns are built from the end of second, so the first match at or after the
  // column of every unit is kept by hand, which costs one store per column.
  std::vector<int32_t> match_of_unit(static_cast<std::size_t>(index.alphabet_size()), m);
  const auto match = [&index, &match_of_unit, m](int32_t i) {
    const int32_t unit = index.first_unit(i);
    return unit == MatchIndex::kNoUnit ? m : match_of_unit[static_cast<std::size_t>(unit)];
  };
  const std::size_t column_size = static_cast<std::size_t>(n);
  // walk_end(k, j): where the cursor in second ends when a row, stopped at the pair
  // (k, j), only moves its cursors: each later unit of first moves it to its first
  // match at or after it, if it has one. Column j needs only columns j and after.
  const auto walk_end = [this, column_size](int32_t k, int32_t j) -> uint16_t& {
    return walk_end_[static_cast<std::size_t>(j) * column_size + static_cast<std::size_t>(k)];
  };
  const auto build_walk_column = [&](int32_t j) {
    walk_end(n - 1, j) = static_cast<uint16_t>(j);
    for (int32_t k = n - 2; k >= 0; --k) {
      const int32_t to = match(k + 1);
      walk_end(k, j) = to < m ? walk_end(k + 1, to) : walk_end(k + 1, j);
    }
  };
  build_walk_column(m);

  // last_pair_[x]: the last position of first whose unit occurs in second[x..] (-1: none),
  // where a row from x that never stops leaves its cursor.
  {
    std::vector<int32_t> last_in_first(static_cast<std::size_t>(index.alphabet_size()), -1);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t unit = index.first_unit(i);
      if (unit != MatchIndex::kNoUnit) last_in_first[static_cast<std::size_t>(unit)] = i;
    }
    last_pair_[static_cast<std::size_t>(m)] = -1;
    for (int32_t x = m - 1; x >= 0; --x) {
      const int32_t unit = index.second_unit(x);
      const int32_t here = unit == MatchIndex::kNoUnit ? -1 : last_in_first[static_cast<std::size_t>(unit)];
      last_pair_[static_cast<std::size_t>(x)] = std::max(last_pair_[static_cast<std::size_t>(x) + 1], here);
    }
  }

  const auto reach = [this](int32_t a, int32_t b) -> int32_t { return At(a, b); };
  for (int32_t x = m - 1; x >= 0; --x) {
    if (const int32_t unit = index.second_unit(x); unit != MatchIndex::kNoUnit)
      match_of_unit[static_cast<std::size_t>(unit)] = x;
    build_walk_column(x);
    // The row from x seen from a: `row_true` is the largest g for which a pair of it, met
    // before the row stops, has a child that reaches beyond g - 1; the chain holds the
    // pairs at which the row stops for some g (each leaves fewer units than every pair
    // before it), the nearest on top.
    int32_t row_true = 0;
    std::size_t depth = 0, lo = 0;
    const int32_t last = last_pair_[static_cast<std::size_t>(x)];
    uint16_t* column = &reach_[static_cast<std::size_t>(x) * height_];
    const uint16_t* column_after = column + height_;
    for (int32_t a = n - 1; a >= 0; --a) {
      const int32_t ja = match(a);
      if (ja < m) {
        const int32_t rest = std::min(n - 1 - a, m - 1 - ja);
        row_true = std::max(reach(a + 1, ja + 1), std::min(rest, row_true));
        while (depth > 0 && chain_[depth - 1].rest >= rest) --depth;
        chain_[depth++] = ChainPair{static_cast<uint16_t>(a), static_cast<uint16_t>(ja), static_cast<uint16_t>(rest)};
      }
      if (last < a) continue;  // no pair: reaches nothing
      // A call reaches at least as far from x as from x + 1, and at g = 0 any pair does.
      int32_t g = std::max<int32_t>(column_after[a], 1);
      for (;; ++g) {
        if (row_true >= g) continue;
        // Where the row stops at g: the nearest chain pair that leaves fewer than g units,
        // the lo-th from the bottom. The remainders on the chain are distinct and grow
        // towards the top, and only its top changes from one a to the next, while g moves
        // little: lo is found by stepping from where it was last.
        lo = std::min(lo, depth);
        while (lo > 0 && chain_[lo - 1].rest >= g) --lo;
        while (lo < depth && chain_[lo].rest < g) ++lo;
        int32_t next_row;
        if (lo == 0) {
          next_row = match(last) + 1;  // never stops: after its last pair
        } else {
          const ChainPair& stop = chain_[lo - 1];
          // Stopped for want of second text: every later row has even less.
          if (m - 1 - stop.match < n - 1 - stop.position) break;
          next_row = walk_end(stop.position, stop.match) + 1;
        }
        if (next_row >= m || reach(a, next_row) <= g) break;
      }
      column[a] = static_cast<uint16_t>(g);
    }
  }
  // Counted by the time it takes, as the search's own steps are: one pair of starts (its
  // walk end, its row and about 1.2 thresholds tested) takes about as long as one pair
  // visited by the search.
  steps += static_cast<uint64_t>(n) * static_cast<uint64_t>(m);
  return Ok();
}

}  // namespace lorvane::fuzzy
