// Where the next match of a unit of the first text lies in the second text.
//
// Units are numbered by a shared alphabet: only units that occur in both texts get a
// number, so the index is as small as the texts' common stock of units. The answer comes
// from one bit mask per unit when the second text has at most 64 units, from a table (one
// row per position of the second text) when that table is small, and from each unit's
// sorted list of positions otherwise (texts with thousands of distinct units).
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "component/values/failure.h"
#include "fuzzy/table_memory.h"

namespace lorvane::fuzzy {

// Marks over all 65,536 code units, valid for one generation each, so that numbering a
// pair of texts costs their length and not the size of the unit range. One per thread:
// the search that owns it is.
class UnitMarks {
 public:
  // Starts a new generation; returns g. Marks 2g and 2g + 1 belong to it.
  uint32_t Next();
  uint32_t* marks() { return mark_.get(); }    // by unit
  int32_t* numbers() { return number_.get(); }  // by unit

 private:
  uint32_t generation_ = 0;
  std::unique_ptr<uint32_t[]> mark_ = std::make_unique<uint32_t[]>(65536);
  std::unique_ptr<int32_t[]> number_ = std::make_unique<int32_t[]>(65536);
};

class MatchIndex {
 public:
  static constexpr int32_t kNoUnit = -1;

  // `positions_only` answers from the position lists whatever the lengths.
  Status Build(std::u16string_view first, std::u16string_view second, UnitMarks& marks, TableMemory& memory,
               bool positions_only = false);

  // The number of unit first[i] in the shared alphabet, or kNoUnit when second lacks it.
  int32_t first_unit(int32_t i) const { return first_units_[static_cast<std::size_t>(i)]; }
  int32_t second_unit(int32_t j) const { return second_units_[static_cast<std::size_t>(j)]; }
  int32_t alphabet_size() const { return alphabet_size_; }
  // For a second text of at most 64 units: per unit, bit (length - 1 - j) set where
  // second[j] holds it (the order that the bit-parallel bound reads); null otherwise.
  const uint64_t* reversed_masks() const { return reversed_masks_; }

  // The first position j >= from (0-based) of second that holds the unit numbered
  // `unit`, or the length of second when there is none.
  int32_t Next(int32_t unit, int32_t from) const {
    if (masks_ != nullptr) {
      const uint64_t after = from >= 64 ? 0 : masks_[static_cast<std::size_t>(unit)] >> from;
      return after == 0 ? second_length_ : from + std::countr_zero(after);
    }
    if (!next_.empty()) return next_[static_cast<std::size_t>(from) * static_cast<std::size_t>(alphabet_size_) +
                                     static_cast<std::size_t>(unit)];
    return NextFromPositions(unit, from);
  }

 private:
  int32_t NextFromPositions(int32_t unit, int32_t from) const;

  int32_t second_length_ = 0;
  int32_t alphabet_size_ = 0;
  // The units' numbers and the masks, in the arrays below when both texts are short (a
  // column of names then sizes no table per pair), in the tables otherwise.
  const int32_t* first_units_ = nullptr;
  const int32_t* second_units_ = nullptr;
  const uint64_t* masks_ = nullptr;  // unit -> bit j set where second[j] holds it
  const uint64_t* reversed_masks_ = nullptr;
  struct Short {
    int32_t first_units[64], second_units[64];
    uint64_t masks[64], reversed_masks[64];
  } short_;
  std::vector<int32_t> first_unit_table_;
  std::vector<int32_t> second_unit_table_;
  std::vector<uint64_t> mask_table_;
  std::vector<uint64_t> reversed_mask_table_;
  std::vector<int32_t> next_;             // (length of second + 1) rows of alphabet_size_
  std::vector<int32_t> position_starts_;  // unit -> start of its positions in positions_
  std::vector<int32_t> positions_;        // positions of second grouped by unit, ascending
};

}  // namespace lorvane::fuzzy
