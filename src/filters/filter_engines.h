// The two character-list filter engines behind lvEXCLUDE, lvEXCLUDENOTNUM, lvEXTRACT and
// lvEXTRACTNUM.
//
//   ExcludeCharacters({'Hello, World', 'o', 'l'}, false)  -> 'He, Wrd'
//   ExtractCharacters({'Hello, World', 'o', 'l'}, false)  -> 'llool'
//   ExcludeCharacters({'Item 7: 3.5 kg', '7'}, true)      -> '3.5'
//   ExtractCharacters({'Item 7: 3.5 kg', '7'}, true)      -> '73.5'
//
// `list` is the function's list argument (see filter_list.h). Both read the user's
// decimal separator first, in either mode, then the list; both take time linear in the
// text and the items (exclusion also in the item occurrences that it checks; a short list
// tried item by item costs at most its 64 units a position of the text, item_search.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "filters/item_search.h"

namespace lorvane {

// The longest text that extraction builds (items found at overlapping positions can make
// it far longer than the text); beyond it the call fails as out of memory.
inline constexpr std::size_t kMaxFilterResultLength = std::size_t{1} << 28;

// Removes every occurrence of every item from the text: each item is searched for from
// the start, and the search goes on right after each occurrence, so occurrences of one
// item never overlap while those of different items may. In number mode the characters
// left then pass through the number filter.
Outcome<std::u16string> ExcludeCharacters(const WorksheetValue& list, bool number_mode);

// Builds a text from the items found at each position of the text in turn: at each
// position, the first item in list order that starts there. Matches may overlap
// ('banana' with 'ana' gives 'anaana'). In number mode the characters at positions where
// no item starts pass through the number filter, in place.
Outcome<std::u16string> ExtractCharacters(const WorksheetValue& list, bool number_mode);

// The items of a list prepared once for many texts (a column of cells, each the text to
// filter): the automaton built once, and each text then costs a pass over it alone. Run
// gives what the engine above gives for the list of that text and these items. One text
// at a time: a run keeps its scratch here.
//
//   const std::vector<std::u16string_view> items = {u"a", u"e"};
//   const auto exclusion = PreparedFilter::Exclusion(items);
//   exclusion->Run(u"Peter", false, u'.', {});   // 'Ptr'
class PreparedFilter {
 public:
  virtual ~PreparedFilter() = default;
  // `items` must outlive the filter. `search` holds every list to one way of finding its
  // items where that way fits the list (item_search.h), to compare the ways; by default
  // each list takes the way its items call for.
  static std::unique_ptr<PreparedFilter> Exclusion(const std::vector<std::u16string_view>& items,
                                                   ItemSearch search = ItemSearch::kChosen);
  static std::unique_ptr<PreparedFilter> Extraction(const std::vector<std::u16string_view>& items,
                                                    ItemSearch search = ItemSearch::kChosen);
  // Becomes the filter of another list, as if made anew for it, keeping the room that it
  // has grown (a list that varies row by row is rebuilt for each row without allocating
  // once that room is there). `items` must outlive the filter.
  virtual void Rebuild(const std::vector<std::u16string_view>& items) = 0;
  // The result is built in `storage` (cleared first), whose capacity it then keeps.
  virtual Outcome<std::u16string> Run(std::u16string_view text, bool number_mode, char16_t separator,
                                      std::u16string storage) = 0;
};

}  // namespace lorvane
