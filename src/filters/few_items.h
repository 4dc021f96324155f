// FewItems: the items of a short list, found by trying each of them where the text holds
// its first unit.
//
//   FewItems few;
//   few.Assign({u"ana", u"b"});
//   few.ForEachStart(u"banana", [](std::size_t position, std::size_t item) {
//     return false;  // (0, 1), (1, 0), (3, 0); true would skip the later items there
//   });
//
// An automaton reads each unit once whatever the list, but building one costs a couple of
// thousand instructions for a list of a few words, which is more than a short cell's whole
// filtering when the list is read again for every row (a list element from a cell). A few
// items of a few units cost nothing to take, and trying them costs at most their units at
// each position (kMostUnits bounds that), in practice one set test for most units.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "filters/unit_set.h"

namespace lorvane {

class FewItems {
 public:
  // A list is short enough for this way with at most kMostItems items of at most
  // kMostUnits units in all (item_search.h).
  static constexpr std::size_t kMostItems = 8;
  static constexpr std::size_t kMostUnits = 64;

  // Takes the items (not empty, and short enough), which must outlive their use here.
  void Assign(const std::vector<std::u16string_view>& items) {
    count_ = items.size();
    std::copy(items.begin(), items.end(), items_.begin());
    if (count_ > 1) firsts_.Assign(items);  // one item is found by its first unit alone
  }

  std::size_t size() const { return count_; }
  std::u16string_view operator[](std::size_t item) const { return items_[item]; }

  // Calls found(position, item) for each item that starts at each position of `text`,
  // positions in order and, at one position, items in list order; found returns whether
  // to skip the later items at that position.
  template <class Found>
  void ForEachStart(std::u16string_view text, Found found) const {
    const char16_t* const units = text.data();
    const std::size_t size = text.size();
    if (count_ == 1) {
      // One item (a list element read from each row): its first unit compared directly,
      // half the work of the set test for each unit of the text.
      const std::u16string_view item = items_[0];
      const char16_t first = item.front();
      for (std::size_t i = 0; i + item.size() <= size; ++i)
        if (units[i] == first && std::u16string_view(units + i + 1, item.size() - 1) == item.substr(1)) found(i, 0);
      return;
    }
    for (std::size_t i = 0; i < size; ++i) {
      if (!firsts_.Contains(units[i])) continue;
      for (std::size_t k = 0; k < count_; ++k) {
        const std::u16string_view item = items_[k];
        if (item.size() <= size - i && item.front() == units[i] &&
            std::u16string_view(units + i + 1, item.size() - 1) == item.substr(1) && found(i, k))
          break;
      }
    }
  }

 private:
  std::array<std::u16string_view, kMostItems> items_;
  std::size_t count_ = 0;
  UnitSet firsts_;
};

}  // namespace lorvane
