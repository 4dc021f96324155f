// UnitSet: a set of UTF-16 code units for a filter whose items are single units, or for
// the first units of a few items.
//
//   UnitSet vowels;
//   vowels.Assign({u"a", u"e"});     // each item's first unit
//   vowels.Contains(u'e');           // true
//   vowels.KeepUnits(u"Peter", false, out);  // out == u"Ptr"
//
// The units below 256 are bits of a 256-bit set, so a text of Latin letters is tested with
// one shift and mask a unit; others are a sorted list behind a filter of their low bytes.
// Assigning costs what the items hold (four words cleared, a bit or an entry per item),
// never anything sized by the 65,536 units: a list read again for every row stays cheap.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

class UnitSet {
 public:
  // The set of the first units of `items` (which are not empty).
  void Assign(const std::vector<std::u16string_view>& items) {
    latin_ = {};
    high_low_bytes_ = {};
    high_.clear();
    for (std::u16string_view item : items) {
      const char16_t unit = item.front();
      if (unit < 256) {
        latin_[unit >> 6] |= uint64_t{1} << (unit & 63u);
      } else {
        high_.push_back(unit);
        high_low_bytes_[(unit & 0xffu) >> 6] |= uint64_t{1} << (unit & 63u);
      }
    }
    if (high_.size() > 1) {
      std::sort(high_.begin(), high_.end());
      high_.erase(std::unique(high_.begin(), high_.end()), high_.end());
    }
  }

  bool Contains(char16_t unit) const {
    if (unit < 256) return (latin_[unit >> 6] >> (unit & 63u)) & 1u;
    if (((high_low_bytes_[(unit & 0xffu) >> 6] >> (unit & 63u)) & 1u) == 0) return false;
    return std::binary_search(high_.begin(), high_.end(), unit);
  }

  // Writes to `out` (whose room it keeps) the units of `text` that are in the set
  // (`members`) or those that are not, in order. Every unit is written and the write
  // position moves on only for a kept one, so the loop has no branch on the text: a
  // branch there missed on about every other letter of a name.
  void KeepUnits(std::u16string_view text, bool members, std::u16string& out) const {
    out.resize(text.size());
    char16_t* const to = out.data();
    std::size_t length = 0;
    for (const char16_t unit : text) {
      to[length] = unit;
      length += Contains(unit) == members;
    }
    out.resize(length);
  }

 private:
  std::array<uint64_t, 4> latin_{};           // the units below 256
  std::array<uint64_t, 4> high_low_bytes_{};  // the low bytes of the others
  std::vector<char16_t> high_;                // the others, sorted
};

}  // namespace lorvane
