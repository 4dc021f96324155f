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
  // Equal items in list order: by index after the text, which a plain sort can do in place
  // (a stable sort takes a buffer of its own).
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const int order_of_items = items[static_cast<std::size_t>(a)].compare(items[static_cast<std::size_t>(b)]);
    return order_of_items != 0 ? order_of_items < 0 : a < b;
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
  nodes_.reserve(most_states + 1);
  edges_.reserve(most_states - 1);
  nodes_.push_back({.edge_begin = 0, .fail = 0, .item = -1, .next_ending = kNone, .depth = 0, .answer = -1});
  for (std::size_t state = 0; state < runs.size(); ++state) {
    nodes_[state].edge_begin = static_cast<uint32_t>(edges_.size());
    const std::size_t depth = nodes_[state].depth;
    std::size_t i = runs[state].begin;
    const std::size_t end = runs[state].end;
    // Items that end here sort first, the first in list order first.
    if (i < end && items[static_cast<std::size_t>(order[i])].size() == depth) {
      nodes_[state].item = order[i];
      while (i < end && items[static_cast<std::size_t>(order[i])].size() == depth) ++i;
    }
    while (i < end) {
      const char16_t unit = items[static_cast<std::size_t>(order[i])][depth];
      std::size_t j = i + 1;
      while (j < end && items[static_cast<std::size_t>(order[j])][depth] == unit) ++j;
      edges_.push_back({unit, static_cast<State>(runs.size())});
      runs.push_back({i, j});
      nodes_.push_back({.edge_begin = 0, .fail = 0, .item = -1, .next_ending = kNone,
                        .depth = static_cast<uint32_t>(depth + 1), .answer = -1});
      i = j;
    }
  }
  const std::size_t states = runs.size();
  nodes_.push_back({.edge_begin = static_cast<uint32_t>(edges_.size()), .fail = 0, .item = -1,
                    .next_ending = kNone, .depth = 0, .answer = -1});

  // `answer` holds the smallest item index on the failure chain first; with kEndings it
  // then becomes the first state on the chain that spells an item.
  for (std::size_t state = 0; state < states; ++state) {
    Node& node = nodes_[state];
    if (state != 0) {
      const Node& fail = nodes_[static_cast<std::size_t>(node.fail)];
      node.next_ending = fail.item >= 0 ? node.fail : fail.next_ending;
      const int32_t inherited = fail.answer;
      node.answer = node.item < 0 ? inherited : inherited < 0 ? node.item : std::min(node.item, inherited);
    }
    for (uint32_t edge = node.edge_begin; edge < nodes_[state + 1].edge_begin; ++edge) {
      const auto child = static_cast<std::size_t>(edges_[edge].target);
      nodes_[child].fail = state == 0 ? 0 : StepByFailureLinks(nodes_[state].fail, edges_[edge].unit);
    }
  }
  if (answer == Answer::kEndings)
    for (std::size_t state = 0; state < states; ++state) {
      Node& node = nodes_[state];
      node.answer = node.item >= 0 ? static_cast<State>(state) : node.next_ending;
    }

  // The table's size: a row per state, a cell per distinct unit and one for all others;
  // a page of classes per distinct high byte and the shared page.
  std::vector<char16_t> units;
  units.reserve(edges_.size());
  for (const Edge& edge : edges_) units.push_back(edge.unit);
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
  for (const Edge& edge : edges_) {
    const char16_t unit = edge.unit;
    uint16_t& page = table.page_of[unit >> 8];
    if (page == 0) {
      page = static_cast<uint16_t>(table.class_pages.size() >> 8);
      table.class_pages.resize(table.class_pages.size() + 256, 0);
    }
    uint32_t& unit_class = table.class_pages[static_cast<std::size_t>(page) << 8 | (unit & 0xffu)];
    if (unit_class == 0) unit_class = static_cast<uint32_t>(table.classes++);
  }
  const std::size_t states = nodes_.size() - 1;
  const std::size_t classes = table.classes;
  std::vector<Reached> cells(states * classes, Reached{kStart, nodes_[0].answer});
  // A state goes where its failure state goes, except along its own edges; failure
  // states come first in breadth-first order, so their rows are complete.
  for (std::size_t state = 0; state < states; ++state) {
    Reached* row = cells.data() + state * classes;
    if (state != 0) {
      const Reached* fail_row = cells.data() + static_cast<std::size_t>(nodes_[state].fail) * classes;
      std::copy(fail_row, fail_row + classes, row);
    }
    for (uint32_t edge = nodes_[state].edge_begin; edge < nodes_[state + 1].edge_begin; ++edge) {
      const auto target = static_cast<std::size_t>(edges_[edge].target);
      row[ClassOf(table.page_of.data(), table.class_pages.data(), edges_[edge].unit)] = {
          static_cast<Cursor>(target * classes), nodes_[target].answer};
    }
  }
  table.cells = std::move(cells);
}

ItemAutomaton::State ItemAutomaton::StepByFailureLinks(State state, char16_t unit) const {
  for (;;) {
    const State child = Child(state, unit);
    if (child != kNone) return child;
    if (state == 0) return 0;
    state = nodes_[static_cast<std::size_t>(state)].fail;
  }
}

ItemAutomaton::State ItemAutomaton::Child(State state, char16_t unit) const {
  const auto s = static_cast<std::size_t>(state);
  const Edge* begin = edges_.data() + nodes_[s].edge_begin;
  const Edge* end = edges_.data() + nodes_[s + 1].edge_begin;
  const Edge* found;
  if (end - begin <= 8) {
    found = std::find_if(begin, end, [unit](const Edge& edge) { return edge.unit == unit; });
  } else {
    found = std::lower_bound(begin, end, unit, [](const Edge& edge, char16_t u) { return edge.unit < u; });
    if (found != end && found->unit != unit) found = end;
  }
  return found == end ? kNone : found->target;
}

}  // namespace lorvane
