// How a filter finds a list's items in a text, chosen from the items each time the list
// is taken (once for a fixed list, row by row for one read from the row):
//
//   {'a', 'e', 'i'}          -> kUnits      every item is one code unit: a set test a unit
//   {'Smith', ' '}           -> kFewItems   a few short items: each tried where it may start
//   {'the', 'and', ... x 20} -> kAutomaton  one pass whatever the list (item_automaton.h)
//
// Each way gives what the others give for the lists it takes; the automaton takes every
// list, and a filter may be held to it (or to another way that fits) to compare them.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "filters/few_items.h"

namespace lorvane {

enum class ItemSearch {
  kChosen,  // whichever of the others the items call for
  kUnits,
  kFewItems,
  kAutomaton,
};

// The way for `items` (not empty): `wanted` where it fits them, else the way they call for
// when `wanted` is kChosen, else the automaton.
inline ItemSearch SearchFor(const std::vector<std::u16string_view>& items, ItemSearch wanted) {
  const bool units = std::all_of(items.begin(), items.end(), [](std::u16string_view item) { return item.size() == 1; });
  switch (wanted) {
    case ItemSearch::kUnits:
      return units ? wanted : ItemSearch::kAutomaton;
    case ItemSearch::kFewItems:
      return FewItems::Fits(items) ? wanted : ItemSearch::kAutomaton;
    case ItemSearch::kAutomaton:
      return wanted;
    case ItemSearch::kChosen:
      break;
  }
  if (units) return ItemSearch::kUnits;
  return FewItems::Fits(items) ? ItemSearch::kFewItems : ItemSearch::kAutomaton;
}

}  // namespace lorvane
