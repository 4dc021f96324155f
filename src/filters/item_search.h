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

#include <cstddef>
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

// The way for `items` (not empty, so that as many units as items means one unit each):
// `wanted` where it fits them, else the way they call for
// when `wanted` is kChosen, else the automaton.
inline ItemSearch SearchFor(const std::vector<std::u16string_view>& items, ItemSearch wanted) {
  std::size_t units = 0;
  for (std::u16string_view item : items) units += item.size();
  const bool single_units = units == items.size();
  const bool few = items.size() <= FewItems::kMostItems && units <= FewItems::kMostUnits;
  switch (wanted) {
    case ItemSearch::kUnits:
      return single_units ? wanted : ItemSearch::kAutomaton;
    case ItemSearch::kFewItems:
      return few ? wanted : ItemSearch::kAutomaton;
    case ItemSearch::kAutomaton:
      return wanted;
    case ItemSearch::kChosen:
      break;
  }
  if (single_units) return ItemSearch::kUnits;
  return few ? ItemSearch::kFewItems : ItemSearch::kAutomaton;
}

}  // namespace lorvane
