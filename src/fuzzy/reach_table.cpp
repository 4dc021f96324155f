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
  LV_TRY(memory.Size(chain_, 2 * static_cast<std::size_t>(n)));
  LV_TRY(memory.Size(last_pair_, w));

  // The first match of first[i] at or after x, or m.
  const auto match = [&index, m](int32_t i, int32_t x) {
    const int32_t unit = index.first_unit(i);
    return unit == MatchIndex::kNoUnit ? m : index.Next(unit, x);
  };

  // walk_end_[k][j]: where the cursor in second ends when a row, stopped at the pair
  // (k, j), only moves its cursors: each later unit of first moves it to its first
  // match at or after it, if it has one.
  for (int32_t j = 0; j <= m; ++j) walk_end_[static_cast<std::size_t>(n - 1) * w + static_cast<std::size_t>(j)] = static_cast<uint16_t>(j);
  for (int32_t k = n - 2; k >= 0; --k) {
    uint16_t* row = &walk_end_[static_cast<std::size_t>(k) * w];
    const uint16_t* below = row + w;
    const int32_t unit = index.first_unit(k + 1);
    for (int32_t j = 0; j < m; ++j) {
      const int32_t to = unit == MatchIndex::kNoUnit ? m : index.Next(unit, j);
      row[j] = below[to < m ? to : j];
    }
    row[m] = below[m];
  }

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
  uint64_t tests = 0;
  for (int32_t x = m - 1; x >= 0; --x) {
    // The row from x seen from a: `row_true` is the largest g for which a pair of it, met
    // before the row stops, has a child that reaches beyond g - 1; the chain holds the
    // pairs at which the row stops for some g (each leaves fewer units than every pair
    // before it), with their remainders, the nearest on top.
    int32_t row_true = 0;
    std::size_t depth = 0;
    const int32_t last = last_pair_[static_cast<std::size_t>(x)];
    uint16_t* column = &reach_[static_cast<std::size_t>(x) * height_];
    for (int32_t a = n - 1; a >= 0; --a) {
      const int32_t ja = match(a, x);
      if (ja < m) {
        const int32_t rest = std::min(n - 1 - a, m - 1 - ja);
        row_true = std::max(reach(a + 1, ja + 1), std::min(rest, row_true));
        while (depth > 0 && chain_[2 * depth - 1] >= rest) --depth;
        chain_[2 * depth] = static_cast<uint16_t>(a);
        chain_[2 * depth + 1] = static_cast<uint16_t>(rest);
        ++depth;
      }
      if (last < a) continue;  // no pair: reaches nothing
      // A call reaches at least as far from x as from x + 1, and at g = 0 any pair does.
      int32_t g = std::max(reach(a, x + 1), 1);
      for (;; ++g) {
        ++tests;
        if (row_true >= g) continue;
        // Where the row stops at g: the nearest chain pair that leaves fewer than g units.
        std::size_t lo = 0, hi = depth;
        while (lo < hi) {
          const std::size_t mid = (lo + hi) / 2;
          if (chain_[2 * mid + 1] < g) {
            lo = mid + 1;
          } else {
            hi = mid;
          }
        }
        int32_t next_row;
        if (lo == 0) {
          next_row = match(last, x) + 1;  // never stops: after its last pair
        } else {
          const int32_t k = chain_[2 * (lo - 1)];
          const int32_t jk = match(k, x);
          // Stopped for want of second text: every later row has even less.
          if (m - 1 - jk < n - 1 - k) break;
          next_row = walk_end_[static_cast<std::size_t>(k) * w + static_cast<std::size_t>(jk)] + 1;
        }
        if (next_row >= m || reach(a, next_row) <= g) break;
      }
      column[a] = static_cast<uint16_t>(g);
    }
  }
  steps += 2 * static_cast<uint64_t>(n) * static_cast<uint64_t>(m) + tests;
  return Ok();
}

}  // namespace lorvane::fuzzy
