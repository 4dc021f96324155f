#include <algorithm>
#include <array>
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

// A run of the text that item occurrences cover: [begin, end).
struct Span {
  std::size_t begin, end;
};

// The automaton of a list's items and what a pass needs beside it, made once per list.
class ExclusionItems {
 public:
  explicit ExclusionItems(const std::vector<std::u16string_view>& items)
      : automaton_(items, ItemAutomaton::Answer::kEndings) {
    Size(items);
  }
  // Becomes the items of another list, in the room of these.
  void Rebuild(const std::vector<std::u16string_view>& items) {
    automaton_.Rebuild(items, ItemAutomaton::Answer::kEndings);
    Size(items);
  }

  const ItemAutomaton& automaton() const { return automaton_; }
  std::size_t longest() const { return longest_; }
  // Begins a text: every item's search starts from its first unit again. The marks of
  // the last text are left as they are and outdated by the pass number, so that a text
  // costs nothing for the items it does not hold.
  void NewPass() {
    if (++pass_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      pass_ = 1;
    }
  }
  // Where item's search goes on in this text (0 before its first occurrence).
  std::size_t& resume(std::size_t item) {
    if (seen_[item] != pass_) {
      seen_[item] = pass_;
      resume_[item] = 0;
    }
    return resume_[item];
  }
  // The spans of a pass, kept from one text to the next so that a pass allocates none.
  std::vector<Span>& pending() { return pending_; }

 private:
  ItemAutomaton automaton_;
  std::size_t longest_ = 0;
  void Size(const std::vector<std::u16string_view>& items) {
    longest_ = 0;
    for (std::u16string_view item : items) longest_ = std::max(longest_, item.size());
    resume_.assign(items.size(), 0);
    seen_.assign(items.size(), 0);
    pass_ = 0;
  }

  std::vector<std::size_t> resume_;
  std::vector<uint32_t> seen_;  // the pass in which resume_ was last written
  uint32_t pass_ = 0;
  std::vector<Span> pending_;
};

// Reads the text once and hands on, in order, each run of it that no item occurrence
// covers. Occurrences arrive by their end and merge into spans; a span is handed on as
// soon as no later occurrence can reach it, so what is held stays within the length of
// the longest item, however many occurrences there are.
template <class Kept>
class KeptPieces {
 public:
  KeptPieces(std::u16string_view text, ExclusionItems& items, Kept& kept)
      : text_(text),
        kept_(kept),
        items_(items),
        automaton_(items.automaton()),
        longest_(items.longest()),
        pending_(items.pending()) {
    items_.NewPass();
    pending_.clear();
  }

  void Run() {
    automaton_.Forward(text_, [this](std::size_t i, int32_t ending) { AddEndingAt(i + 1, ending); });
    for (; head_ < pending_.size(); ++head_) HandOn(pending_[head_]);
    if (handed_to_ < text_.size()) kept_(text_.substr(handed_to_));
  }

 private:
  // The items that end at `end`, from the state `ending` on. Out of line: inlined into the
  // scan, lvEXTRACT took up to a quarter longer (alternated runs of bench/filters_bench).
  [[gnu::noinline]] void AddEndingAt(std::size_t end, ItemAutomaton::State ending) {
    for (; ending != ItemAutomaton::kNone; ending = automaton_.NextEnding(ending)) {
      const auto item = static_cast<std::size_t>(automaton_.ItemAt(ending));
      std::size_t begin = end - automaton_.Length(ending);
      // Each item's search goes on right after its previous occurrence.
      std::size_t& resume = items_.resume(item);
      if (begin < resume) continue;
      resume = end;
      while (pending_.size() > head_ && pending_.back().end >= begin) {
        begin = std::min(begin, pending_.back().begin);
        pending_.pop_back();
      }
      pending_.push_back({begin, end});
    }
    // Later occurrences end after `end` and so begin after end - longest_.
    while (head_ + 1 < pending_.size() && pending_[head_].end + longest_ <= end) HandOn(pending_[head_++]);
    if (head_ >= 4096 && head_ * 2 >= pending_.size()) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }

  void HandOn(const Span& span) {
    if (span.begin > handed_to_) kept_(text_.substr(handed_to_, span.begin - handed_to_));
    handed_to_ = span.end;
  }

  std::u16string_view text_;
  Kept& kept_;
  ExclusionItems& items_;
  const ItemAutomaton& automaton_;
  const std::size_t longest_;
  std::vector<Span>& pending_;  // sorted and disjoint; those before head_ are handed on
  std::size_t head_ = 0;
  std::size_t handed_to_ = 0;  // where the next kept run starts
};

// Hands on, in order, each run of the text that no occurrence of a few items covers. The
// occurrences come by their start, so the covered span grows or is followed by a gap that
// is handed on at once.
template <class Kept>
void ForEachPieceWithoutFewItems(std::u16string_view text, const FewItems& few, Kept& kept) {
  std::array<std::size_t, FewItems::kMostItems> resume{};  // where each item's search goes on
  std::size_t handed_to = 0, covered_begin = 0, covered_end = 0;
  bool covering = false;
  few.ForEachStart(text, [&](std::size_t begin, std::size_t item) {
    // Each item's search goes on right after its previous occurrence.
    if (begin < resume[item]) return false;
    const std::size_t end = begin + few[item].size();
    resume[item] = end;
    if (covering && begin <= covered_end) {
      covered_end = std::max(covered_end, end);
      return false;
    }
    if (covering) {
      if (covered_begin > handed_to) kept(text.substr(handed_to, covered_begin - handed_to));
      handed_to = covered_end;
    }
    covering = true;
    covered_begin = begin;
    covered_end = end;
    return false;
  });
  if (covering) {
    if (covered_begin > handed_to) kept(text.substr(handed_to, covered_begin - handed_to));
    handed_to = covered_end;
  }
  if (handed_to < text.size()) kept(text.substr(handed_to));
}

// Hands on, in order, each run of the text between units of the set.
template <class Kept>
void ForEachPieceWithoutUnits(std::u16string_view text, const UnitSet& units, Kept& kept) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!units.Contains(text[i])) continue;
    if (i > from) kept(text.substr(from, i - from));
    from = i + 1;
  }
  if (from < text.size()) kept(text.substr(from));
}

// A list's items, found the way that they call for; no items keep the text whole.
class ExclusionList {
 public:
  explicit ExclusionList(ItemSearch wanted) : items_(wanted) {}

  void Take(const std::vector<std::u16string_view>& items) { items_.Take(items); }

  // Calls kept(piece) for each run of the text that no item occurrence covers, in order.
  template <class Kept>
  void ForEachKeptPiece(std::u16string_view text, Kept kept) {
    switch (items_.search) {
      case ItemSearch::kChosen:
        kept(text);
        return;
      case ItemSearch::kUnits:
        ForEachPieceWithoutUnits(text, items_.units, kept);
        return;
      case ItemSearch::kFewItems:
        ForEachPieceWithoutFewItems(text, items_.few, kept);
        return;
      case ItemSearch::kAutomaton:
        KeptPieces<Kept>(text, *items_.automaton, kept).Run();
        return;
    }
  }

  // The units of a list of single units, or nullptr for another list.
  const UnitSet* units() const { return items_.search == ItemSearch::kUnits ? &items_.units : nullptr; }

 private:
  SearchedItems<ExclusionItems> items_;
};

std::u16string Exclude(std::u16string_view text, ExclusionList& list, bool number_mode, char16_t separator,
                       std::u16string out) {
  out.clear();
  if (!number_mode) {
    if (const UnitSet* units = list.units()) {
      units->KeepUnits(text, /*members=*/false, out);
      return out;
    }
    // The kept pieces are disjoint runs of the text in order: they fit in its length, and
    // are copied into place without append's checks for each piece.
    out.resize(text.size());
    std::size_t length = 0;
    list.ForEachKeptPiece(text, [&](std::u16string_view piece) {
      std::copy(piece.begin(), piece.end(), out.begin() + static_cast<std::ptrdiff_t>(length));
      length += piece.size();
    });
    out.resize(length);
    return out;
  }
  NumberFilter number(separator);
  list.ForEachKeptPiece(text, [&](std::u16string_view piece) { number.FeedAll(piece, out); });
  number.Finish(out);
  return out;
}

class PreparedExclusion final : public PreparedFilter {
 public:
  PreparedExclusion(const std::vector<std::u16string_view>& items, ItemSearch wanted) : list_(wanted) {
    Rebuild(items);
  }
  void Rebuild(const std::vector<std::u16string_view>& items) override { list_.Take(items); }
  Outcome<std::u16string> Run(std::u16string_view text, bool number_mode, char16_t separator,
                              std::u16string storage) override {
    return Exclude(text, list_, number_mode, separator, std::move(storage));
  }

 private:
  ExclusionList list_;
};

}  // namespace

Outcome<std::u16string> ExcludeCharacters(const WorksheetValue& list, bool number_mode) {
  LV_ASSIGN(const char16_t separator, LocaleDecimalSeparator());
  LV_ASSIGN(const FilterList filter, ReadFilterList(list));
  return PreparedExclusion(filter.items, ItemSearch::kChosen).Run(filter.text, number_mode, separator, {});
}

std::unique_ptr<PreparedFilter> PreparedFilter::Exclusion(const std::vector<std::u16string_view>& items,
                                                          ItemSearch search) {
  return std::make_unique<PreparedExclusion>(items, search);
}

}  // namespace lorvane
