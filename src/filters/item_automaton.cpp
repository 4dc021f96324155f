#include "filters/item_automaton.h"

#include <algorithm>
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
  BuildTrie(items);
  LinkFailures(answer);
  // What the table costs is counted only once the readings have come near it: until then
  // a bound below it serves (two classes a state, at least one unit and all others, and
  // two pages), so that a list read for a few short texts never counts its units.
  const std::size_t states = nodes_.size() - 1;
  table_cost_ = states <= kMaxTableCells / 2 ? states * 2 + 256 * 2 : 0;
  table_cost_counted_ = false;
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
  // A state per item unit at most (and the start): room made once, and the states,
  // edges and runs written in place, as a list read for one short text costs little more
  // than its building.
  std::size_t most_states = 1;
  for (std::u16string_view item : items) most_states += item.size();
  if (runs_.size() < most_states) runs_.resize(most_states);
  nodes_.resize(most_states + 1);
  edges_.resize(most_states - 1);
  Run* const runs = runs_.data();
  Node* const nodes = nodes_.data();
  Edge* const edges = edges_.data();
  std::size_t states = 1, edge_count = 0;
  runs[0] = {0, order_.size()};
  nodes[0] = {.edge_begin = 0, .fail = 0, .item = -1, .next_ending = kNone, .depth = 0, .answer = -1};
  for (std::size_t state = 0; state < states; ++state) {
    nodes[state].edge_begin = static_cast<uint32_t>(edge_count);
    const std::size_t depth = nodes[state].depth;
    std::size_t i = runs[state].begin;
    const std::size_t end = runs[state].end;
    // Items that end here sort first, the first in list order first.
    if (i < end && items[static_cast<std::size_t>(order_[i])].size() == depth) {
      nodes[state].item = order_[i];
      while (i < end && items[static_cast<std::size_t>(order_[i])].size() == depth) ++i;
    }
    while (i < end) {
      const char16_t unit = items[static_cast<std::size_t>(order_[i])][depth];
      std::size_t j = i + 1;
      while (j < end && items[static_cast<std::size_t>(order_[j])][depth] == unit) ++j;
      edges[edge_count++] = {unit, static_cast<State>(states)};
      runs[states] = {i, j};
      nodes[states++] = {.edge_begin = 0, .fail = 0, .item = -1, .next_ending = kNone,
                         .depth = static_cast<uint32_t>(depth + 1), .answer = -1};
      i = j;
    }
  }
  nodes[states] = {.edge_begin = static_cast<uint32_t>(edge_count), .fail = 0, .item = -1, .next_ending = kNone,
                   .depth = 0, .answer = -1};
  nodes_.resize(states + 1);
  edges_.resize(edge_count);
}

void ItemAutomaton::LinkFailures(Answer answer) {
  const std::size_t states = nodes_.size() - 1;
  // A state's answer: with kFirstItem the smallest item index on its failure chain, with
  // kEndings the first state on the chain that spells an item. Both come from its failure
  // state, which comes before it.
  for (std::size_t state = 0; state < states; ++state) {
    Node& node = nodes_[state];
    if (state != 0) {
      const Node& fail = nodes_[static_cast<std::size_t>(node.fail)];
      node.next_ending = fail.item >= 0 ? node.fail : fail.next_ending;
      if (answer == Answer::kEndings) {
        node.answer = node.item >= 0 ? static_cast<State>(state) : node.next_ending;
      } else {
        const int32_t inherited = fail.answer;
        node.answer = node.item < 0 ? inherited : inherited < 0 ? node.item : std::min(node.item, inherited);
      }
    }
    for (uint32_t edge = node.edge_begin; edge < nodes_[state + 1].edge_begin; ++edge) {
      const auto child = static_cast<std::size_t>(edges_[edge].target);
      nodes_[child].fail = state == 0 ? 0 : StepByFailureLinks(nodes_[state].fail, edges_[edge].unit);
    }
  }
}

void ItemAutomaton::CountTableCost() const {
  // The table's size: a row per state, a cell per distinct unit and one for all others;
  // a page of classes per distinct high byte and the shared page. The distinct units are
  // counted in sets of bits rather than by sorting them, so the count allocates nothing.
  table_cost_counted_ = true;
  table_cost_ = 0;
  unit_bits_.clear();
  std::size_t units = 0;
  for (const Edge& edge : edges_) {
    uint16_t& page = unit_page_[edge.unit >> 8];
    if (page == 0) {
      unit_bits_.push_back({});
      page = static_cast<uint16_t>(unit_bits_.size());
    }
    uint64_t& word = unit_bits_[page - 1u][(edge.unit & 0xffu) >> 6];
    const uint64_t bit = uint64_t{1} << (edge.unit & 63u);
    units += (word & bit) == 0;
    word |= bit;
  }
  for (const Edge& edge : edges_) unit_page_[edge.unit >> 8] = 0;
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
