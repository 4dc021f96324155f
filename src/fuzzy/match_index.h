// Where the next match of a unit of the first text lies in the second text.
//
// When the second text has at most 64 units the answer comes from one bit mask per
// position of the first text (where its unit lies in second). Otherwise units are
// numbered by a shared alphabet (only units that occur in both texts get a number, so the
// tables are as small as the texts' common stock of units), and the answer comes from a
// table (one row per position of the second text) when that table is small, and from
// each unit's sorted list of positions otherwise (texts with thousands of distinct units).
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "component/values/failure.h"
#include "fuzzy/table_memory.h"

namespace lorvane::fuzzy {

// Scratch over all 65,536 code units, so that indexing a pair of texts costs their length
// and not the size of the unit range. One per thread: the search that owns it is. Each
// array is allocated at its first use (a thread that compares only short texts never
// needs the marks).
class UnitMarks {
 public:
  // Starts a new generation of marks; returns g. Marks 2g and 2g + 1 belong to it.
  uint32_t Next();
  uint32_t* marks() { return mark_.get(); }    // by unit
  int32_t* numbers() { return number_.get(); }  // by unit

  // By unit: where a text of at most 64 units holds it, bit 63 - j for position j; all
  // zero between uses (whoever sets entries clears them again).
  uint64_t* bits();

 private:
  uint32_t generation_ = 0;
  std::unique_ptr<uint32_t[]> mark_;
  std::unique_ptr<int32_t[]> number_;
  std::unique_ptr<uint64_t[]> bits_;
};

class MatchIndex {
 public:
  static constexpr int32_t kNoUnit = -1;

  // `positions_only` answers from the position lists whatever the lengths. The texts must
  // outlive the index.
  Status Build(std::u16string_view first, std::u16string_view second, UnitMarks& marks, TableMemory& memory,
               bool positions_only = false);

  // Whether any unit occurs in both texts.
  bool shares_a_unit() const { return shares_; }

  // The first position j >= from (0-based) of second that holds the unit of first[i], or
  // the length of second when there is none. `from` is below the length of second.
  // kMasks: only when first_masks() is not null, which then needs no test.
  template <bool kMasks = false>
  int32_t NextMatch(int32_t i, int32_t from) const {
    if (kMasks || first_masks_ != nullptr) {
      const uint64_t after = first_masks_[static_cast<std::size_t>(i)] << from;
      return after == 0 ? second_length_ : from + std::countl_zero(after);
    }
    const int32_t unit = first_units_[static_cast<std::size_t>(i)];
    if (unit == kNoUnit) return second_length_;
    if (!next_.empty()) return next_[static_cast<std::size_t>(from) * static_cast<std::size_t>(alphabet_size_) +
                                     static_cast<std::size_t>(unit)];
    return NextFromPositions(unit, from);
  }

  // The first position i' >= i of first, below `end`, whose unit occurs in second at or
  // after `from` (below the length of second), with that match in `j`; `end` when there
  // is none. The masks are tested without the position of the match, which only the
  // position found needs.
  template <bool kMasks = false>
  int32_t NextPair(int32_t i, int32_t end, int32_t from, int32_t& j) const {
    if (kMasks || first_masks_ != nullptr) {
      for (; i < end; ++i) {
        const uint64_t after = first_masks_[static_cast<std::size_t>(i)] << from;
        if (after != 0) {
          j = from + std::countl_zero(after);
          return i;
        }
      }
      return end;
    }
    for (; i < end; ++i) {
      j = NextMatch(i, from);
      if (j < second_length_) return i;
    }
    return end;
  }

  // For a second text of at most 64 units: per position i of first, bit 63 - j set where
  // second[j] holds the unit of first[i] (read from the top, so that a shift left by
  // `from` drops the positions before it); null otherwise.
  const uint64_t* first_masks() const { return first_masks_; }

  // The units numbered by a shared alphabet: only units that occur in both texts get a
  // number. The layouts of a second text over 64 units number them as they are built;
  // the bit masks do without, until something else needs the numbers (the reach table).
  Status NumberUnits(UnitMarks& marks, TableMemory& memory);
  // After NumberUnits: the number of unit first[i] (second[j]), or kNoUnit when the
  // other text lacks it.
  int32_t first_unit(int32_t i) const { return first_units_[static_cast<std::size_t>(i)]; }
  int32_t second_unit(int32_t j) const { return second_units_[static_cast<std::size_t>(j)]; }
  int32_t alphabet_size() const { return alphabet_size_; }

 private:
  void BuildMasks(UnitMarks& marks, uint64_t* masks);
  int32_t NextFromPositions(int32_t unit, int32_t from) const;

  std::u16string_view first_, second_;
  int32_t second_length_ = 0;
  bool shares_ = false;
  bool numbered_ = false;
  int32_t alphabet_size_ = 0;
  // The units' numbers and the masks, in the arrays below when both texts are short (a
  // column of names then sizes no table per pair), in the tables otherwise.
  const int32_t* first_units_ = nullptr;
  const int32_t* second_units_ = nullptr;
  const uint64_t* first_masks_ = nullptr;
  struct Short {
    int32_t first_units[64], second_units[64];
    uint64_t first_masks[64];
  } short_;
  std::vector<int32_t> first_unit_table_;
  std::vector<int32_t> second_unit_table_;
  std::vector<uint64_t> mask_table_;
  std::vector<int32_t> next_;             // (length of second + 1) rows of alphabet_size_
  std::vector<int32_t> position_starts_;  // unit -> start of its positions in positions_
  std::vector<int32_t> positions_;        // positions of second grouped by unit, ascending
};

}  // namespace lorvane::fuzzy
