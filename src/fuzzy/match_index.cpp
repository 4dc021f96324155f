#include "fuzzy/match_index.h"

#include <algorithm>

namespace lorvane::fuzzy {

namespace {

// The next-match table is used up to this many entries; beyond it the position lists
// (memory in proportion to the second text alone) answer instead.
constexpr std::size_t kNextTableEntries = std::size_t{1} << 18;

}  // namespace

uint32_t UnitMarks::Next() {
  if (!mark_) {
    mark_ = std::make_unique<uint32_t[]>(65536);
    number_ = std::make_unique<int32_t[]>(65536);
  }
  if (generation_ >= 0x7FFFFFFEu) {
    std::fill_n(mark_.get(), 65536, 0u);
    generation_ = 0;
  }
  return ++generation_;
}

uint64_t* UnitMarks::bits() {
  if (!bits_) bits_ = std::make_unique<uint64_t[]>(65536);
  return bits_.get();
}

Status MatchIndex::Build(std::u16string_view first, std::u16string_view second, UnitMarks& marks,
                         TableMemory& memory, bool positions_only) {
  first_ = first;
  second_ = second;
  second_length_ = static_cast<int32_t>(second.size());
  numbered_ = false;
  alphabet_size_ = 0;
  first_masks_ = nullptr;
  next_.clear();
  position_starts_.clear();
  positions_.clear();
  if (second.size() <= 64 && !positions_only) {
    uint64_t* masks = short_.first_masks;
    if (first.size() > 64) {
      LV_TRY(memory.Size(mask_table_, first.size()));  // every entry written below
      masks = mask_table_.data();
    }
    BuildMasks(marks, masks);
    return Ok();
  }
  LV_TRY(NumberUnits(marks, memory));
  shares_ = alphabet_size_ > 0;

  const auto k = static_cast<std::size_t>(alphabet_size_);
  const std::size_t rows = second.size() + 1;
  if (k == 0) return Ok();
  if (rows <= kNextTableEntries / k && !positions_only) {
    LV_TRY(memory.Fit(next_, rows * k));
    int32_t* row = next_.data() + second.size() * k;
    std::fill_n(row, k, second_length_);
    for (std::size_t j = second.size(); j-- > 0;) {
      int32_t* above = row - k;
      std::copy_n(row, k, above);
      if (second_units_[j] != kNoUnit) above[second_units_[j]] = static_cast<int32_t>(j);
      row = above;
    }
    return Ok();
  }
  // Counting sort of the positions by unit.
  LV_TRY(memory.Fit(position_starts_, k + 1));
  for (std::size_t j = 0; j < second.size(); ++j)
    if (second_units_[j] != kNoUnit) ++position_starts_[static_cast<std::size_t>(second_units_[j]) + 1];
  for (std::size_t u = 0; u < k; ++u) position_starts_[u + 1] += position_starts_[u];
  LV_TRY(memory.Fit(positions_, static_cast<std::size_t>(position_starts_[k])));
  std::vector<int32_t> fill(position_starts_.begin(), position_starts_.end() - 1);
  for (std::size_t j = 0; j < second.size(); ++j)
    if (second_units_[j] != kNoUnit) positions_[static_cast<std::size_t>(fill[second_units_[j]]++)] = static_cast<int32_t>(j);
  return Ok();
}

// The masks of a second text of at most 64 units: each unit's bits are gathered in the
// scratch entry of that unit, read out for every position of first, and cleared again.
void MatchIndex::BuildMasks(UnitMarks& marks, uint64_t* masks) {
  uint64_t* const bits = marks.bits();
  uint64_t bit = uint64_t{1} << 63;
  for (const char16_t unit : second_) {
    bits[unit] |= bit;
    bit >>= 1;
  }
  uint64_t any = 0;
  for (std::size_t i = 0; i < first_.size(); ++i) {
    masks[i] = bits[first_[i]];
    any |= masks[i];
  }
  for (const char16_t unit : second_) bits[unit] = 0;
  shares_ = any != 0;
  first_masks_ = masks;
}

Status MatchIndex::NumberUnits(UnitMarks& marks, TableMemory& memory) {
  if (numbered_) return Ok();
  const uint32_t g = marks.Next();
  const uint32_t in_first = 2 * g, numbered = 2 * g + 1;
  uint32_t* const mark = marks.marks();
  int32_t* const number = marks.numbers();
  for (const char16_t unit : first_) mark[unit] = in_first;
  int32_t size = 0;
  int32_t* second_units = short_.second_units;
  int32_t* first_units = short_.first_units;
  if (first_.size() > 64 || second_.size() > 64) {
    LV_TRY(memory.Size(second_unit_table_, second_.size()));
    LV_TRY(memory.Size(first_unit_table_, first_.size()));
    second_units = second_unit_table_.data();
    first_units = first_unit_table_.data();
  }
  // Written without branches: whether a unit is new or shared follows no pattern.
  for (std::size_t j = 0; j < second_.size(); ++j) {
    const char16_t unit = second_[j];
    const bool fresh = mark[unit] == in_first;
    number[unit] = fresh ? size : number[unit];
    mark[unit] = fresh ? numbered : mark[unit];
    size += fresh ? 1 : 0;
    const int32_t known = number[unit];
    second_units[j] = mark[unit] == numbered ? known : kNoUnit;
  }
  for (std::size_t i = 0; i < first_.size(); ++i) {
    const char16_t unit = first_[i];
    const int32_t known = number[unit];
    first_units[i] = mark[unit] == numbered ? known : kNoUnit;
  }
  alphabet_size_ = size;
  second_units_ = second_units;
  first_units_ = first_units;
  numbered_ = true;
  return Ok();
}

int32_t MatchIndex::NextFromPositions(int32_t unit, int32_t from) const {
  const auto begin = positions_.begin() + position_starts_[static_cast<std::size_t>(unit)];
  const auto end = positions_.begin() + position_starts_[static_cast<std::size_t>(unit) + 1];
  const auto found = std::lower_bound(begin, end, from);
  return found == end ? second_length_ : *found;
}

}  // namespace lorvane::fuzzy
