// The items of a prepared filter, kept from one list to the next: rebuilt in the room of
// the last list's where there were some, made anew otherwise.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace lorvane {

// Makes `kept` hold the items of `items` (an Items built from them, or rebuilt by its
// Rebuild). Returns whether the list has any: an empty list leaves `kept` as it was, for
// the next list to reuse, and the caller then uses none.
template <class Items>
bool KeepItems(std::optional<Items>& kept, const std::vector<std::u16string_view>& items) {
  if (items.empty()) return false;
  if (kept) {
    kept->Rebuild(items);
  } else {
    kept.emplace(items);
  }
  return true;
}

}  // namespace lorvane
