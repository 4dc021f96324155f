#include <algorithm>
#include <string_view>
#include <vector>

#include "filters/filter_engines.h"
#include "filters/filter_list.h"
#include "filters/item_automaton.h"
#include "filters/item_search.h"
#include "filters/locale_decimal_separator.h"
#include "filters/number_filter.h"
#include "filters/searched_items.h"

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

// An item found at a position of the text.
struct ItemMatch {
  std::size_t position;
  std::u16string_view item;
};

// A list's items, found the way that they call for; no items find nothing.
class ExtractionList {
 public:
  explicit ExtractionList(ItemSearch wanted) : list_(wanted) {}

  void Take(const std::vector<std::u16string_view>& items) {
    items_ = &items;
    list_.Take(items);
  }

  // Plain mode: the items found at each position in turn.
  Outcome<std::u16string> Extract(std::u16string_view text, std::u16string out) const {
    out.clear();
    bool too_long = false;
    switch (list_.search) {
      case ItemSearch::kChosen:
        return out;
      case ItemSearch::kUnits:
        // Each unit found is its own item: the text less the others.
        list_.units.KeepUnits(text, /*members=*/true, out);
        return out;
      case ItemSearch::kFewItems:
        list_.few.ForEachStart(text, [&](std::size_t, std::size_t item) {
          // Overlapping matches can make the result far longer than the text.
          if (out.size() + list_.few[item].size() > kMaxFilterResultLength) {
            too_long = true;
          } else if (!too_long) {
            out += list_.few[item];
          }
          return true;
        });
        break;
      case ItemSearch::kAutomaton: {
        // Built back to front and turned round at the end.
        const ReversedItems& reversed = *list_.automaton;
        reversed.FromTheEnd(text, [&](std::size_t, int32_t item) {
          if (too_long) return;
          if (out.size() + reversed[item].size() > kMaxFilterResultLength) {
            too_long = true;
            return;
          }
          out += reversed[item];
        });
        std::reverse(out.begin(), out.end());
        break;
      }
    }
    if (too_long) return TooLong();
    return out;
  }

  // Number mode: the matches, first position first, into `matches`; returns the length
  // of their items.
  std::size_t Matches(std::u16string_view text, std::vector<ItemMatch>& matches) const {
    matches.clear();
    std::size_t length = 0;
    switch (list_.search) {
      case ItemSearch::kChosen:
        break;
      case ItemSearch::kUnits:
        for (std::size_t i = 0; i < text.size(); ++i)
          if (list_.units.Contains(text[i])) matches.push_back({i, text.substr(i, 1)});
        length = matches.size();
        break;
      case ItemSearch::kFewItems:
        list_.few.ForEachStart(text, [&](std::size_t position, std::size_t item) {
          matches.push_back({position, list_.few[item]});
          length += list_.few[item].size();
          return true;
        });
        break;
      case ItemSearch::kAutomaton:
        list_.automaton->FromTheEnd(text, [&](std::size_t position, int32_t item) {
          const std::u16string_view found = (*items_)[static_cast<std::size_t>(item)];
          matches.push_back({position, found});
          length += found.size();
        });
        std::reverse(matches.begin(), matches.end());
        break;
    }
    return length;
  }

 private:
  const std::vector<std::u16string_view>* items_ = nullptr;
  SearchedItems<ReversedItems> list_;
};

// Number mode: the items found, with the number filter's output of the other positions
// in their place.
Outcome<std::u16string> ExtractItemsAndNumber(std::u16string_view text, const ExtractionList& list,
                                              char16_t separator, std::vector<ItemMatch>& matches,
                                              std::u16string out) {
  // The number filter writes at most 2 more than it is fed.
  const std::size_t length = text.size() + 2 + list.Matches(text, matches);
  if (length > kMaxFilterResultLength + text.size() + 2) return TooLong();
  out.clear();
  out.reserve(length);
  NumberFilter number(separator);
  std::size_t from = 0;
  for (const ItemMatch& match : matches) {
    number.FeedAll(text.substr(from, match.position - from), out);
    out += match.item;
    from = match.position + 1;
  }
  number.FeedAll(text.substr(from), out);
  number.Finish(out);
  return out;
}

class PreparedExtraction final : public PreparedFilter {
 public:
  PreparedExtraction(const std::vector<std::u16string_view>& items, ItemSearch wanted) : list_(wanted) {
    Rebuild(items);
  }
  void Rebuild(const std::vector<std::u16string_view>& items) override { list_.Take(items); }
  Outcome<std::u16string> Run(std::u16string_view text, bool number_mode, char16_t separator,
                              std::u16string storage) override {
    if (number_mode) return ExtractItemsAndNumber(text, list_, separator, matches_, std::move(storage));
    return list_.Extract(text, std::move(storage));
  }

 private:
  std::vector<ItemMatch> matches_;  // a run's scratch, kept for the next text
  ExtractionList list_;
};

}  // namespace

Outcome<std::u16string> ExtractCharacters(const WorksheetValue& list, bool number_mode) {
  LV_ASSIGN(const char16_t separator, LocaleDecimalSeparator());
  LV_ASSIGN(const FilterList filter, ReadFilterList(list));
  return PreparedExtraction(filter.items, ItemSearch::kChosen).Run(filter.text, number_mode, separator, {});
}

std::unique_ptr<PreparedFilter> PreparedFilter::Extraction(const std::vector<std::u16string_view>& items,
                                                           ItemSearch search) {
  return std::make_unique<PreparedExtraction>(items, search);
}

}  // namespace lorvane
