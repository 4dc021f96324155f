// The length of the longest common subsequence of every pair of suffixes of two texts:
// the bound that lets the common-text search skip calls that cannot beat its best text.
//
// When one text has at most 64 units, each suffix of the other gets one 64-bit row of
// the bit-parallel algorithm and a length is one population count; otherwise a table of
// 16-bit lengths (each with a 16-bit note) holds every pair, within the search's memory cap.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "component/values/failure.h"
#include "component/values/instruction_sets.h"
#include "fuzzy/match_index.h"
#include "fuzzy/table_memory.h"

namespace lorvane::fuzzy {

class SuffixLcs {
 public:
  // `table_only` builds the table whatever the lengths.
  Status Build(const MatchIndex& index, int32_t first_length, int32_t second_length, TableMemory& memory,
               bool table_only = false);

  // The length for first[a..] and second[b..] (0-based starts, each below the length of
  // its text: an empty remainder has nothing in common, and the search never asks).
  // kCount: only in code compiled for a processor with a population count instruction.
  // kRowsOverSecond: only when rows_over_second().
  template <bool kCount = false, bool kRowsOverSecond = false>
  [[gnu::always_inline]] int32_t At(int32_t a, int32_t b) const {
    if constexpr (kRowsOverSecond) return Ones<kCount>(rows_[static_cast<std::size_t>(a)] << b);
    switch (layout_) {
      case Layout::kRowsOverSecond: return Ones<kCount>(rows_[static_cast<std::size_t>(a)] << b);
      case Layout::kRowsOverFirst: return Ones<kCount>(rows_[static_cast<std::size_t>(b)] << a);
      case Layout::kTable:
      default: return Cell(a, b).length;
    }
  }

  // The layout of a second text of at most 64 units (and not table_only).
  bool rows_over_second() const { return layout_ == Layout::kRowsOverSecond; }

  // In the table layout each cell keeps a spare 16-bit note beside its length, which
  // the search uses for what it learnt about calls from there: reading the note costs
  // nothing once the length has been read. Null in the row layouts.
  uint16_t* Note(int32_t a, int32_t b) { return layout_ == Layout::kTable ? &Cell(a, b).note : nullptr; }

 private:
  enum class Layout { kRowsOverSecond, kRowsOverFirst, kTable };
  template <bool kCount>
  [[gnu::always_inline]] static int32_t Ones(uint64_t bits) {
    if constexpr (kCount) return __builtin_popcountll(bits);
    return CountOnes(bits);
  }
  [[gnu::always_inline]] static int32_t CountOnes(uint64_t bits) {
#if defined(__POPCNT__) || !LORVANE_X86
    return std::popcount(bits);
#else
    // Without the instruction std::popcount is a library call; this stays inline.
    bits -= (bits >> 1) & 0x5555555555555555ull;
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int32_t>((bits * 0x0101010101010101ull) >> 56);
#endif
  }
  Status BuildRows(const MatchIndex& index, bool over_second, TableMemory& memory);
  Status BuildTable(const MatchIndex& index, TableMemory& memory);

  struct TableCell {
    uint16_t length;
    uint16_t note;
  };
  TableCell& Cell(int32_t a, int32_t b) {
    return table_[static_cast<std::size_t>(a) * static_cast<std::size_t>(second_length_ + 1) + static_cast<std::size_t>(b)];
  }
  const TableCell& Cell(int32_t a, int32_t b) const { return const_cast<SuffixLcs*>(this)->Cell(a, b); }

  Layout layout_ = Layout::kTable;
  int32_t first_length_ = 0;
  int32_t second_length_ = 0;
  // The rows, in short_rows_ when the text read has at most 64 units, in row_table_
  // otherwise. Each row holds a bit per unit of the bit text, unit p in bit 63 - p, set
  // where the unit is matched: so the suffix of the bit text from p is the row shifted
  // left by p, and its length is the number of bits set there.
  const uint64_t* rows_ = nullptr;
  uint64_t short_rows_[65];
  uint64_t short_masks_[64];  // the rows layout numbers at most 64 units
  std::vector<uint64_t> row_table_;
  std::vector<TableCell> table_;
};

}  // namespace lorvane::fuzzy
