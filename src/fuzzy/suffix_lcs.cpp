#include "fuzzy/suffix_lcs.h"

#include <algorithm>

namespace lorvane::fuzzy {

Status SuffixLcs::Build(const MatchIndex& index, int32_t first_length, int32_t second_length,
                        TableMemory& memory, bool table_only) {
  first_length_ = first_length;
  second_length_ = second_length;
  if (!table_only && second_length <= 64) return BuildRows(index, true, memory);
  if (!table_only && first_length <= 64) return BuildRows(index, false, memory);
  return BuildTable(index, memory);
}

// Bit-parallel rows (Allison and Dix; Hyyro's form) over the "bit" text, unit p in bit
// 63 - p, so that the algorithm reads the bit text from its end and the carries run
// towards its start. The other text is read from its end, so that after its suffix from
// position s the zero bits from bit 63 - p down (the bits below the bit text's units are
// never matched and stay 1) count the longest common subsequence of that suffix and the
// bit text's suffix from p. The rows are kept inverted: a set bit is a matched unit.
Status SuffixLcs::BuildRows(const MatchIndex& index, bool over_second, TableMemory& memory) {
  layout_ = over_second ? Layout::kRowsOverSecond : Layout::kRowsOverFirst;
  const int32_t read_length = over_second ? first_length_ : second_length_;
  uint64_t* rows = short_rows_;
  if (read_length > 64) {
    LV_TRY(memory.Size(row_table_, static_cast<std::size_t>(read_length) + 1));  // every row written below
    rows = row_table_.data();
  }
  rows_ = rows;
  // A unit that the bit text lacks has an empty mask, which leaves the row as it is.
  const auto step = [](uint64_t row, uint64_t mask) {
    const uint64_t matched = row & mask;
    return (row + matched) | (row - matched);
  };
  uint64_t row = ~uint64_t{0};
  rows[static_cast<std::size_t>(read_length)] = 0;
  if (over_second) {
    // The index has each position's mask over second in this order already.
    const uint64_t* masks = index.first_masks();
    for (int32_t s = read_length; s-- > 0;) {
      row = step(row, masks[s]);
      rows[static_cast<std::size_t>(s)] = ~row;
    }
    return Ok();
  }
  // The bit text, first, has at most 64 units, so at most 64 are numbered.
  std::fill_n(short_masks_, index.alphabet_size(), 0);
  for (int32_t p = 0; p < first_length_; ++p) {
    const int32_t unit = index.first_unit(p);
    if (unit != MatchIndex::kNoUnit) short_masks_[static_cast<std::size_t>(unit)] |= (uint64_t{1} << 63) >> p;
  }
  for (int32_t s = read_length; s-- > 0;) {
    const int32_t unit = index.second_unit(s);
    if (unit != MatchIndex::kNoUnit) row = step(row, short_masks_[static_cast<std::size_t>(unit)]);
    rows[static_cast<std::size_t>(s)] = ~row;
  }
  return Ok();
}

Status SuffixLcs::BuildTable(const MatchIndex& index, TableMemory& memory) {
  layout_ = Layout::kTable;
  const auto width = static_cast<std::size_t>(second_length_) + 1;
  const auto height = static_cast<std::size_t>(first_length_) + 1;
  // Lengths fit in 16 bits while the shorter text does; a table of more cells than that
  // would allow is far beyond any cap anyway.
  if (std::min(first_length_, second_length_) > 0xFFFF || height > SIZE_MAX / width) return TableMemory::Refuse();
  LV_TRY(memory.Fit(table_, width * height));  // the last row and column stay 0
  for (int32_t a = first_length_; a-- > 0;) {
    TableCell* row = table_.data() + static_cast<std::size_t>(a) * width;
    const TableCell* below = row + width;
    const int32_t unit = index.first_unit(a);
    for (int32_t b = second_length_; b-- > 0;) {
      const auto x = static_cast<std::size_t>(b);
      row[x].length = (unit != MatchIndex::kNoUnit && index.second_unit(b) == unit)
                          ? static_cast<uint16_t>(below[x + 1].length + 1)
                          : std::max(below[x].length, row[x + 1].length);
    }
  }
  return Ok();
}

}  // namespace lorvane::fuzzy
