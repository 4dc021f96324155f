#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "filters/filter_engines.h"
#include "filters/filter_list.h"
#include "filters/item_automaton.h"
#include "filters/kept_items.h"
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
      : automaton_(Reverse(items), ItemAutomaton::Answer::kFirstItem) {}
  // Becomes the reversed items of another list, in the room of these.
  void Rebuild(const std::vector<std::u16string_view>& items) {
    automaton_.Rebuild(Reverse(items), ItemAutomaton::Answer::kFirstItem);
  }

  // Calls found(position, item index) for each position at which an item starts, from the
  // last position to the first.
  template <class Found>
  void FromTheEnd(std::u16string_view text, Found found) const {
    automaton_.Backward(text, found);
  }

  const std::u16string& operator[](int32_t item) const { return reversed_[static_cast<std::size_t>(item)]; }

 private:
  // The items reversed into reversed_ (whose texts keep their room), viewed by views_.
  const std::vector<std::u16string_view>& Reverse(const std::vector<std::u16string_view>& items) {
    reversed_.resize(items.size());
    views_.clear();
    for (std::size_t k = 0; k < items.size(); ++k) {
      reversed_[k].assign(items[k].rbegin(), items[k].rend());
      views_.push_back(reversed_[k]);
    }
    return views_;
  }

  std::vector<std::u16string> reversed_;
  std::vector<std::u16string_view> views_;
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
  explicit PreparedExtraction(const std::vector<std::u16string_view>& items) { Rebuild(items); }
  void Rebuild(const std::vector<std::u16string_view>& items) override {
    items_ = &items;
    has_items_ = KeepItems(reversed_, items);
  }
  Outcome<std::u16string> Run(std::u16string_view text, bool number_mode, char16_t separator,
                              std::u16string storage) override {
    const ReversedItems* reversed = has_items_ ? &*reversed_ : nullptr;
    if (number_mode) return ExtractItemsAndNumber(text, *items_, reversed, separator, matches_, std::move(storage));
    return ExtractItems(text, reversed, std::move(storage));
  }

 private:
  std::vector<ItemMatch> matches_;  // a run's scratch, kept for the next text
  const std::vector<std::u16string_view>* items_ = nullptr;
  // Kept through a list without items, so that the next list reuses its room.
  std::optional<ReversedItems> reversed_;
  bool has_items_ = false;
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
