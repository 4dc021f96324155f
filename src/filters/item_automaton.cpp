#include "filters/item_automaton.h"

#include <algorithm>
#include <numeric>

namespace lorvane {

ItemAutomaton::ItemAutomaton(const std::vector<std::u16string_view>& items, Answer answer) {
  for (std::u16string_view item : items)
    for (char16_t unit : item) low_bytes_[(unit & 0xffu) >> 6] |= uint64_t{1} << (unit & 63u);

  // The trie is built breadth first from the items in sorted order: the items below a
  // state are one run of that order, and its children split the run by the next unit.
  std::vector<int32_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return items[static_cast<std::size_t>(a)] < items[static_cast<std::size_t>(b)];
  });
  struct Run {
    std::size_t begin, end;
  };
  // A state per item unit at most (and the start): room made once, as a list read for
  // one short text costs little more than its allocations.
  std::size_t most_states = 1;
  for (std::u16string_view item : items) most_states += item.size();
  std::vector<Run> runs;
  runs.reserve(most_states);
  runs.push_back({0, order.size()});
  edge_begin_.reserve(most_states + 1);
  edge_unit_.reserve(most_states - 1);
  edge_target_.reserve(most_states - 1);
  depth_.reserve(most_states);
  item_.reserve(most_states);
  depth_.push_back(0);
  item_.push_back(-1);
  for (std::size_t state = 0; state < runs.size(); ++state) {
    edge_begin_.push_back(static_cast<uint32_t>(edge_unit_.size()));
    const std::size_t depth = depth_[state];
    std::size_t i = runs[state].begin;
    const std::size_t end = runs[state].end;
    // Items that end here sort first; the stable sort puts the first in list order first.
    if (i < end && items[static_cast<std::size_t>(order[i])].size() == depth) {
      item_[state] = order[i];
      while (i < end && items[static_cast<std::size_t>(order[i])].size() == depth) ++i;
    }
    while (i < end) {
      const char16_t unit = items[static_cast<std::size_t>(order[i])][depth];
      std::size_t j = i + 1;
      while (j < end && items[static_cast<std::size_t>(order[j])][depth] == unit) ++j;
      edge_unit_.push_back(unit);
      edge_target_.push_back(static_cast<State>(runs.size()));
      runs.push_back({i, j});
      depth_.push_back(static_cast<uint32_t>(depth + 1));
      item_.push_back(-1);
      i = j;
    }
  }
  edge_begin_.push_back(static_cast<uint32_t>(edge_unit_.size()));

  const std::size_t states = runs.size();
  fail_.assign(states, 0);
  next_ending_.assign(states, kNone);
  std::vector<int32_t> first_item(states, -1);  // smallest item index on the chain
  for (std::size_t state = 0; state < states; ++state) {
    if (state != 0) {
      const auto fail = static_cast<std::size_t>(fail_[state]);
      next_ending_[state] = item_[fail] >= 0 ? static_cast<State>(fail) : next_ending_[fail];
      const int32_t inherited = first_item[fail];
      first_item[state] = item_[state] < 0 ? inherited
                          : inherited < 0  ? item_[state]
                                           : std::min(item_[state], inherited);
    }
    for (uint32_t edge = edge_begin_[state]; edge < edge_begin_[state + 1]; ++edge) {
      const auto child = static_cast<std::size_t>(edge_target_[edge]);
      fail_[child] = state == 0 ? 0 : StepByFailureLinks(fail_[state], edge_unit_[edge]);
    }
  }
  if (answer == Answer::kFirstItem) {
    answer_ = std::move(first_item);
  } else {
    answer_.resize(states);
    for (std::size_t state = 0; state < states; ++state)
      answer_[state] = item_[state] >= 0 ? static_cast<State>(state) : next_ending_[state];
  }

  // The table's size: a row per state, a cell per distinct unit and one for all others;
  // a page of classes per distinct high byte and the shared page.
  std::vector<char16_t> units(edge_unit_);
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
  std::size_t pages = 0;
  for (std::size_t k = 0; k < units.size(); ++k) pages += k == 0 || (units[k] >> 8) != (units[k - 1] >> 8);
  const std::size_t classes = units.size() + 1;
  if (states <= kMaxTableCells / classes) table_cost_ = states * classes + 256 * (pages + 1);
}

void ItemAutomaton::BuildTable() const {
  Table& table = table_;
  table.class_pages.assign(256, 0);
  for (char16_t unit : edge_unit_) {
    uint16_t& page = table.page_of[unit >> 8];
    if (page == 0) {
      page = static_cast<uint16_t>(table.class_pages.size() >> 8);
      table.class_pages.resize(table.class_pages.size() + 256, 0);
    }
    uint32_t& unit_class = table.class_pages[static_cast<std::size_t>(page) << 8 | (unit & 0xffu)];
    if (unit_class == 0) unit_class = static_cast<uint32_t>(table.classes++);
  }
  const std::size_t states = fail_.size();
  const std::size_t classes = table.classes;
  std::vector<Reached> cells(states * classes, Reached{kStart, answer_[0]});
  // A state goes where its failure state goes, except along its own edges; failure
  // states come first in breadth-first order, so their rows are complete.
  for (std::size_t state = 0; state < states; ++state) {
    Reached* row = cells.data() + state * classes;
    if (state != 0) {
      const Reached* fail_row = cells.data() + static_cast<std::size_t>(fail_[state]) * classes;
      std::copy(fail_row, fail_row + classes, row);
    }
    for (uint32_t edge = edge_begin_[state]; edge < edge_begin_[state + 1]; ++edge) {
      const auto target = static_cast<std::size_t>(edge_target_[edge]);
      row[ClassOf(table.page_of.data(), table.class_pages.data(), edge_unit_[edge])] = {
          static_cast<Cursor>(target * classes), answer_[target]};
    }
  }
  table.cells = std::move(cells);
}

ItemAutomaton::State ItemAutomaton::StepByFailureLinks(State state, char16_t unit) const {
  for (;;) {
    const State child = Child(state, unit);
    if (child != kNone) return child;
    if (state == 0) return 0;
    state = fail_[static_cast<std::size_t>(state)];
  }
}

ItemAutomaton::State ItemAutomaton::Child(State state, char16_t unit) const {
  const auto s = static_cast<std::size_t>(state);
  const char16_t* begin = edge_unit_.data() + edge_begin_[s];
  const char16_t* end = edge_unit_.data() + edge_begin_[s + 1];
  const char16_t* found;
  if (end - begin <= 8) {
    found = std::find(begin, end, unit);
  } else {
    found = std::lower_bound(begin, end, unit);
    if (found != end && *found != unit) found = end;
  }
  return found == end ? kNone : edge_target_[static_cast<std::size_t>(found - edge_unit_.data())];
}

}  // namespace lorvane
