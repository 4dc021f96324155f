#include <algorithm>
#include <string_view>
#include <vector>

#include "filters/filter_engines.h"
#include "filters/filter_list.h"
#include "filters/item_automaton.h"
#include "filters/locale_decimal_separator.h"
#include "filters/number_filter.h"

namespace lorvane {

namespace {

// Reads the text once and hands on, in order, each run of it that no item occurrence
// covers. Occurrences arrive by their end and merge into spans; a span is handed on as
// soon as no later occurrence can reach it, so what is held stays within the length of
// the longest item, however many occurrences there are.
template <class Kept>
class KeptPieces {
 public:
  KeptPieces(std::u16string_view text, const std::vector<std::u16string_view>& items, Kept& kept)
      : text_(text), kept_(kept), automaton_(items, ItemAutomaton::Answer::kEndings), resume_(items.size(), 0) {
    for (std::u16string_view item : items) longest_ = std::max(longest_, item.size());
  }

  void Run() {
    automaton_.Forward(text_, [this](std::size_t i, int32_t ending) { AddEndingAt(i + 1, ending); });
    for (; head_ < pending_.size(); ++head_) HandOn(pending_[head_]);
    if (handed_to_ < text_.size()) kept_(text_.substr(handed_to_));
  }

 private:
  struct Span {
    std::size_t begin, end;  // [begin, end)
  };

  // The items that end at `end`, from the state `ending` on. Out of line: inlined into the
  // scan, lvEXTRACT took up to a quarter longer (alternated runs of bench/filters_bench).
  [[gnu::noinline]] void AddEndingAt(std::size_t end, ItemAutomaton::State ending) {
    for (; ending != ItemAutomaton::kNone; ending = automaton_.NextEnding(ending)) {
      const auto item = static_cast<std::size_t>(automaton_.ItemAt(ending));
      std::size_t begin = end - automaton_.Length(ending);
      // Each item's search goes on right after its previous occurrence.
      if (begin < resume_[item]) continue;
      resume_[item] = end;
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
  ItemAutomaton automaton_;
  std::vector<std::size_t> resume_;
  std::size_t longest_ = 0;
  std::vector<Span> pending_;  // sorted and disjoint; those before head_ are handed on
  std::size_t head_ = 0;
  std::size_t handed_to_ = 0;  // where the next kept run starts
};

// Calls kept(piece) for each run of the text that no item occurrence covers, in order.
template <class Kept>
void ForEachKeptPiece(std::u16string_view text, const std::vector<std::u16string_view>& items, Kept kept) {
  if (items.empty()) {
    kept(text);
    return;
  }
  KeptPieces<Kept>(text, items, kept).Run();
}

}  // namespace

Outcome<std::u16string> ExcludeCharacters(const WorksheetValue& list, bool number_mode) {
  LV_ASSIGN(const char16_t separator, LocaleDecimalSeparator());
  LV_ASSIGN(const FilterList filter, ReadFilterList(list));
  std::u16string out;
  if (!number_mode) {
    out.reserve(filter.text.size());
    ForEachKeptPiece(filter.text, filter.items, [&](std::u16string_view piece) { out.append(piece); });
    return out;
  }
  NumberFilter number(separator);
  ForEachKeptPiece(filter.text, filter.items, [&](std::u16string_view piece) { number.FeedAll(piece, out); });
  number.Finish(out);
  return out;
}

}  // namespace lorvane
