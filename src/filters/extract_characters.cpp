#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "filters/filter_engines.h"
#include "filters/filter_list.h"
#include "filters/item_automaton.h"
#include "filters/locale_decimal_separator.h"
#include "filters/number_filter.h"

namespace lorvane {

namespace {

Failure TooLong() {
  return MakeFailure(FailureCode::kOutOfMemory, u"The extracted text would be longer than 268,435,456 characters");
}

// Items that start at a position of the text end there in the reversed text, so an
// automaton of the reversed items, reading the text from its end, gives at each position
// the first item in list order that starts there.
class ReversedItems {
 public:
  explicit ReversedItems(const std::vector<std::u16string_view>& items)
      : reversed_(items.begin(), items.end()), automaton_(Reverse(reversed_), ItemAutomaton::Answer::kFirstItem) {}

  // Calls found(position, item index) for each position at which an item starts, from the
  // last position to the first.
  template <class Found>
  void FromTheEnd(std::u16string_view text, Found found) const {
    automaton_.Backward(text, found);
  }

  const std::u16string& operator[](int32_t item) const { return reversed_[static_cast<std::size_t>(item)]; }

 private:
  static std::vector<std::u16string_view> Reverse(std::vector<std::u16string>& texts) {
    for (std::u16string& text : texts) std::reverse(text.begin(), text.end());
    return std::vector<std::u16string_view>(texts.begin(), texts.end());
  }

  std::vector<std::u16string> reversed_;
  ItemAutomaton automaton_;
};

// Plain mode: the items found, built back to front and turned round at the end.
Outcome<std::u16string> ExtractItems(std::u16string_view text, const ReversedItems* items, std::u16string out) {
  out.clear();
  if (items == nullptr) return out;
  const ReversedItems& reversed = *items;
  bool too_long = false;
  reversed.FromTheEnd(text, [&](std::size_t, int32_t item) {
    if (too_long) return;
    // Overlapping matches can make the result far longer than the text.
    if (out.size() + reversed[item].size() > kMaxFilterResultLength) {
      too_long = true;
      return;
    }
    out += reversed[item];
  });
  if (too_long) return TooLong();
  std::reverse(out.begin(), out.end());
  return out;
}

// An item found at a position of the text.
struct ItemMatch {
  std::size_t position;
  int32_t item;
};

// Number mode: the items found, with the number filter's output of the other positions
// in their place.
Outcome<std::u16string> ExtractItemsAndNumber(std::u16string_view text,
                                              const std::vector<std::u16string_view>& items,
                                              const ReversedItems* reversed, char16_t separator,
                                              std::vector<ItemMatch>& matches, std::u16string out) {
  matches.clear();  // last position first
  std::size_t length = text.size() + 2;  // the number filter writes at most 2 more than it is fed
  if (reversed != nullptr) {
    reversed->FromTheEnd(text, [&](std::size_t position, int32_t item) {
      matches.push_back({position, item});
      length += items[static_cast<std::size_t>(item)].size();
    });
  }
  if (length > kMaxFilterResultLength + text.size() + 2) return TooLong();
  out.clear();
  out.reserve(length);
  NumberFilter number(separator);
  std::size_t from = 0;
  for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
    number.FeedAll(text.substr(from, match->position - from), out);
    out += items[static_cast<std::size_t>(match->item)];
    from = match->position + 1;
  }
  number.FeedAll(text.substr(from), out);
  number.Finish(out);
  return out;
}

class PreparedExtraction final : public PreparedFilter {
 public:
  explicit PreparedExtraction(const std::vector<std::u16string_view>& items) : items_(items) {
    if (!items.empty()) reversed_.emplace(items);
  }
  Outcome<std::u16string> Run(std::u16string_view text, bool number_mode, char16_t separator,
                              std::u16string storage) override {
    const ReversedItems* reversed = reversed_ ? &*reversed_ : nullptr;
    if (number_mode) return ExtractItemsAndNumber(text, items_, reversed, separator, matches_, std::move(storage));
    return ExtractItems(text, reversed, std::move(storage));
  }

 private:
  std::vector<ItemMatch> matches_;  // a run's scratch, kept for the next text
  const std::vector<std::u16string_view>& items_;
  std::optional<ReversedItems> reversed_;
};

}  // namespace

Outcome<std::u16string> ExtractCharacters(const WorksheetValue& list, bool number_mode) {
  LV_ASSIGN(const char16_t separator, LocaleDecimalSeparator());
  LV_ASSIGN(const FilterList filter, ReadFilterList(list));
  return PreparedExtraction(filter.items).Run(filter.text, number_mode, separator, {});
}

std::unique_ptr<PreparedFilter> PreparedFilter::Extraction(const std::vector<std::u16string_view>& items) {
  return std::make_unique<PreparedExtraction>(items);
}

}  // namespace lorvane
