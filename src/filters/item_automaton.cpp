#include "filters/item_automaton.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace lorvane {

void ItemAutomaton::Rebuild(const std::vector<std::u16string_view>& items, Answer answer) {
  low_bytes_ = {};
  for (std::u16string_view item : items)
    for (char16_t unit : item) low_bytes_[(unit & 0xffu) >> 6] |= uint64_t{1} << (unit & 63u);
  // The last list's table is dropped: its pages back to the shared one, its cells gone
  // (their room kept while it stays small).
  if (table_.classes > 1) table_.page_of.fill(0);
  table_.class_pages.clear();
  table_.classes = 1;
  if (table_.cells.capacity() > kKeptTableCells) {
    std::vector<Reached>().swap(table_.cells);
  } else {
    table_.cells.clear();
  }
  units_read_ = 0;
  table_cost_ = 0;
  BuildTrie(items);
  LinkFailures(answer);
  EstimateTableCost();
}

void ItemAutomaton::BuildTrie(const std::vector<std::u16string_view>& items) {
  // The trie is built breadth first from the items in sorted order: the items below a
  // state are one run of that order, and its children split the run by the next unit.
  order_.resize(items.size());
  std::iota(order_.begin(), order_.end(), 0);
  // Equal items in list order: by index after the text, which a plain sort can do in place
  // (a stable sort takes a buffer of its own).
  if (order_.size() > 1)
    std::sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
      const int order_of_items = items[static_cast<std::size_t>(a)].compare(items[static_cast<std::size_t>(b)]);
      return order_of_items != 0 ? order_of_items < 0 : a < b;
    });
  // A state per item unit at most (and the start): room made once, as a list read for
  // one short text costs little more than its allocations.
  std::size_t most_states = 1;
  for (std::u16string_view item : items) most_states += item.size();
  runs_.clear();
  nodes_.clear();
  edges_.clear();
  runs_.reserve(most_states);
  nodes_.reserve(most_states + 1);
  edges_.reserve(most_states - 1);
  runs_.push_back({0, order_.size()});
  nodes_.push_back({.edge_begin = 0, .fail = 0, .item = -1, .next_ending = kNone, .depth = 0, .answer = -1});
  for (std::size_t state = 0; state < runs_.size(); ++state) {
    nodes_[state].edge_begin = static_cast<uint32_t>(edges_.size());
    const std::size_t depth = nodes_[state].depth;
    std::size_t i = runs_[state].begin;
    const std::size_t end = runs_[state].end;
    // Items that end here sort first, the first in list order first.
    if (i < end && items[static_cast<std::size_t>(order_[i])].size() == depth) {
      nodes_[state].item = order_[i];
      while (i < end && items[static_cast<std::size_t>(order_[i])].size() == depth) ++i;
    }
    while (i < end) {
      const char16_t unit = items[static_cast<std::size_t>(order_[i])][depth];
      std::size_t j = i + 1;
      while (j < end && items[static_cast<std::size_t>(order_[j])][depth] == unit) ++j;
      edges_.push_back({unit, static_cast<State>(runs_.size())});
      runs_.push_back({i, j});
      nodes_.push_back({.edge_begin = 0, .fail = 0, .item = -1, .next_ending = kNone,
                        .depth = static_cast<uint32_t>(depth + 1), .answer = -1});
      i = j;
    }
  }
  nodes_.push_back({.edge_begin = static_cast<uint32_t>(edges_.size()), .fail = 0, .item = -1,
                    .next_ending = kNone, .depth = 0, .answer = -1});
}

void ItemAutomaton::LinkFailures(Answer answer) {
  const std::size_t states = nodes_.size() - 1;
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
}

void ItemAutomaton::EstimateTableCost() {
  // The table's size: a row per state, a cell per distinct unit and one for all others;
  // a page of classes per distinct high byte and the shared page. The distinct units are
  // counted in sets of bits rather than by sorting them, so the count allocates nothing.
  unit_bits_.clear();
  for (const Edge& edge : edges_) {
    uint16_t& page = unit_page_[edge.unit >> 8];
    if (page == 0) {
      unit_bits_.push_back({});
      page = static_cast<uint16_t>(unit_bits_.size());
    }
    unit_bits_[page - 1u][(edge.unit & 0xffu) >> 6] |= uint64_t{1} << (edge.unit & 63u);
  }
  for (const Edge& edge : edges_) unit_page_[edge.unit >> 8] = 0;
  std::size_t units = 0;
  for (const auto& bits : unit_bits_)
    for (uint64_t word : bits) units += static_cast<std::size_t>(std::popcount(word));
  const std::size_t pages = unit_bits_.size();
  const std::size_t states = nodes_.size() - 1;
  const std::size_t classes = units + 1;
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
  std::vector<Reached>& cells = table.cells;
  cells.assign(states * classes, Reached{kStart, nodes_[0].answer});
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
