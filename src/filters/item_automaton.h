// ItemAutomaton: finds many items in a text in one pass (an Aho-Corasick automaton over
// UTF-16 code units).
//
//   std::vector<std::u16string_view> items = {u"he", u"she", u"hers"};
//   ItemAutomaton automaton(items, ItemAutomaton::Answer::kEndings);
//   ItemAutomaton::Cursor cursor = ItemAutomaton::kStart;
//   for (char16_t unit : text) {
//     const ItemAutomaton::Reached reached = automaton.Step(cursor, unit);
//     cursor = reached.cursor;
//     for (auto ending = reached.answer; ending != ItemAutomaton::kNone; ending = automaton.NextEnding(ending))
//       ;  // automaton.ItemAt(ending) ends here, automaton.Length(ending) units long
//   }
//
// The filters search a text for every item of a list, and a list can hold thousands of
// items: one search per item, or trying every item at every position, grows with the
// product of the text and the list. The automaton reads each code unit once, whatever
// the number of items. Written here because no packaged library builds one over 16-bit
// code units with the per-step answers that the filters need.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lorvane {

class ItemAutomaton {
 public:
  // A state stands for the longest item prefix that the text read so far ends with.
  using State = int32_t;
  static constexpr State kNone = -1;
  // Where a reading stands: opaque, kStart before the first unit.
  using Cursor = int32_t;
  static constexpr Cursor kStart = 0;

  // What each step answers about the items that end where it leads.
  enum class Answer {
    kFirstItem,  // the smallest list index among them, or -1
    kEndings,    // the first state on the way that spells one of them (longest first), or kNone
  };

  // `items` are non-empty. Equal items share one state, which answers for the first of
  // them in list order.
  ItemAutomaton(const std::vector<std::u16string_view>& items, Answer answer) { Rebuild(items, answer); }

  // Becomes the automaton of `items`, as if made anew, in the room of the one it held: a
  // list rebuilt text after text (an item list read from each row) allocates nothing once
  // its vectors have grown to the longest list seen.
  void Rebuild(const std::vector<std::u16string_view>& items, Answer answer);

  struct Reached {
    Cursor cursor;
    int32_t answer;
  };
  // Reads one code unit. One look-up in a table once the automaton has one. A cursor is
  // good until the next Forward or Backward, which may build the table.
  Reached Step(Cursor cursor, char16_t unit) const {
    if (!table_.cells.empty())
      return table_.cells[static_cast<std::size_t>(cursor) + ClassOf(table_.page_of.data(), table_.class_pages.data(), unit)];
    const State next = MayOccur(unit) ? StepByFailureLinks(cursor, unit) : 0;
    return {next, nodes_[static_cast<std::size_t>(next)].answer};
  }

  // Reads `text` from its first unit to its last (or, Backward, from its last to its
  // first) and calls hit(index, answer) where the answer is not -1 (kNone).
  template <class Hit>
  void Forward(std::u16string_view text, Hit hit) const {
    Read(text.data(), text.size(), 1, hit);
  }
  template <class Hit>
  void Backward(std::u16string_view text, Hit hit) const {
    Read(text.data(), text.size(), -1, hit);
  }

  // The states after `ending` that spell an item ending at the same place, longest first;
  // each state's item (its index in the list) and length.
  State NextEnding(State ending) const { return nodes_[static_cast<std::size_t>(ending)].next_ending; }
  int32_t ItemAt(State state) const { return nodes_[static_cast<std::size_t>(state)].item; }
  std::size_t Length(State state) const { return nodes_[static_cast<std::size_t>(state)].depth; }
  // Whether the readings so far have built the table (they do once it pays).
  bool has_table() const { return !table_.cells.empty(); }

 private:
  // The loop is kept tight, with the table and the cursor in registers: most units hit
  // nothing, and the step is all the work there is for them.
  template <class Hit>
  void Read(const char16_t* units, std::size_t size, int direction, Hit& hit) const {
    std::size_t i = direction > 0 ? 0 : size - 1;
    const std::size_t step = direction > 0 ? 1 : static_cast<std::size_t>(-1);
    Cursor cursor = kStart;
    if (table_.cells.empty() && WorthATable(size)) BuildTable();
    if (table_.cells.empty()) {
      for (std::size_t left = size; left > 0; --left, i += step) {
        // A unit in no item leads back to the start, which spells none.
        if (!MayOccur(units[i])) {
          cursor = kStart;
          continue;
        }
        cursor = StepByFailureLinks(cursor, units[i]);
        const int32_t answer = nodes_[static_cast<std::size_t>(cursor)].answer;
        if (answer >= 0) hit(i, answer);
      }
      return;
    }
    const Reached* const table = table_.cells.data();
    const uint16_t* const page_of = table_.page_of.data();
    const uint32_t* const pages = table_.class_pages.data();
    for (std::size_t left = size; left > 0; --left, i += step) {
      const Reached reached = table[static_cast<std::size_t>(cursor) + ClassOf(page_of, pages, units[i])];
      cursor = reached.cursor;
      if (reached.answer >= 0) hit(i, reached.answer);
    }
  }

  // Whether some item holds a unit with the low byte of `unit`: a unit that fails this
  // is in no item.
  bool MayOccur(char16_t unit) const { return (low_bytes_[(unit & 0xffu) >> 6] >> (unit & 63u)) & 1u; }
  // Counts the units read and says whether the table has become worth its building: once
  // the units read without it reach what the building costs, so that a list used for a
  // few short texts costs what its items do, and one kept for many texts steps by one
  // look-up, having spent at most as much on the table as on the reading.
  bool WorthATable(std::size_t size) const {
    if (table_cost_ == 0) return false;
    units_read_ += size;
    if (units_read_ < table_cost_) return false;
    if (!table_cost_counted_) {
      CountTableCost();
      return table_cost_ != 0 && units_read_ >= table_cost_;
    }
    return true;
  }

  static uint32_t ClassOf(const uint16_t* page_of, const uint32_t* pages, char16_t unit) {
    return pages[static_cast<std::size_t>(page_of[unit >> 8]) << 8 | (unit & 0xffu)];
  }
  State Child(State state, char16_t unit) const;
  State StepByFailureLinks(State state, char16_t unit) const;
  void BuildTrie(const std::vector<std::u16string_view>& items);
  void LinkFailures(Answer answer);
  void CountTableCost() const;
  void BuildTable() const;

  // The most table cells (states times unit classes) kept for stepping by one look-up;
  // larger automata follow failure links instead, and their cursor is the state itself.
  static constexpr std::size_t kMaxTableCells = std::size_t{1} << 22;
  // The most table cells whose room a rebuild keeps (512 KiB): a long list's table is let
  // go when a shorter one follows, rather than held for as long as the automaton lives.
  static constexpr std::size_t kKeptTableCells = std::size_t{1} << 16;

  // What the automaton knows of a state, kept together so that building one costs a
  // couple of allocations, not one per field.
  struct Node {
    uint32_t edge_begin;  // its edges: edges_ from edge_begin to the next node's
    State fail;
    int32_t item;         // the item that this state spells, or -1
    State next_ending;    // nearest state on the failure chain that spells an item
    uint32_t depth;
    int32_t answer;       // what a step that reaches the state answers
  };
  struct Edge {
    char16_t unit;
    State target;
  };
  // States are numbered breadth first, so a state's failure state and every state on its
  // chain come before it; a last node past the states closes the last one's edges. Each
  // state's edges are sorted by unit.
  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  std::array<uint64_t, 4> low_bytes_{};  // the low bytes of the units in the items, as bits
  // The building's scratch, kept for the next rebuild: the items in sorted order, and the
  // run of that order below each state.
  struct Run {
    std::size_t begin, end;
  };
  std::vector<int32_t> order_;
  std::vector<Run> runs_;
  // The distinct units of the edges, counted for the table's size (CountTableCost): a 256-bit set per high
  // byte in use, found through unit_page_ (its place in unit_bits_ plus one, 0 for none),
  // which is cleared again after each count by the same edges.
  mutable std::array<uint16_t, 256> unit_page_{};
  mutable std::vector<std::array<uint64_t, 4>> unit_bits_;
  // What building the table costs (its class pages and cells); 0 when it would be too
  // large. A bound below it until counted (CountTableCost).
  mutable std::size_t table_cost_ = 0;
  mutable bool table_cost_counted_ = false;
  // The table, built by the first reading that makes it worth its cost (WorthATable):
  // the automaton is otherwise read-only, and is read by one thread at a time.
  struct Table {
    // Code units by class: 0 for a unit in no item, 1 and up for each unit that occurs in
    // one. In pages of 256 units by their high byte, page 0 all 0 and shared by every high
    // byte that no item uses, so that building costs what the items use, not the 65,536
    // units.
    std::array<uint16_t, 256> page_of{};
    std::vector<uint32_t> class_pages;
    std::size_t classes = 1;
    // Where each state goes on each class, row by row; a cursor is then the offset of its
    // state's row.
    std::vector<Reached> cells;
  };
  mutable Table table_;
  mutable std::size_t units_read_ = 0;
};

}  // namespace lorvane
