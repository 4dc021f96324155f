// The items of a filter's list with the way chosen to find them (item_search.h) and what
// that way needs, kept from one list to the next so that a list read again for every row
// reuses the room of the last.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "filters/few_items.h"
#include "filters/item_search.h"
#include "filters/kept_items.h"
#include "filters/unit_set.h"

namespace lorvane {

// `Automaton` is the engine's own automaton of the items, made or rebuilt (KeepItems) only
// for a list that takes it.
template <class Automaton>
struct SearchedItems {
  explicit SearchedItems(ItemSearch wanted_search) : wanted(wanted_search) {}

  // Becomes the list of `items` (which must outlive its use).
  void Take(const std::vector<std::u16string_view>& items) {
    if (items.empty()) {
      search = ItemSearch::kChosen;
      return;
    }
    search = SearchFor(items, wanted);
    switch (search) {
      case ItemSearch::kUnits:
        units.Assign(items);
        break;
      case ItemSearch::kFewItems:
        few.Assign(items);
        break;
      default:
        KeepItems(automaton, items);
        break;
    }
  }

  const ItemSearch wanted;
  ItemSearch search = ItemSearch::kChosen;  // kChosen: the list has no items
  UnitSet units;
  FewItems few;
  // Kept through lists of other ways, so that the next list for it reuses its room.
  std::optional<Automaton> automaton;
};

}  // namespace lorvane
