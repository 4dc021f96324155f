// How this file reads: first the search itself, then each thing that makes it fast.
//
// The search is a recursion over pairs of positions. One call works on the remainders
// first[a..] and second[b..] below a common text (the prefix) built by the calls above:
//
//   Call(a, b, prefix):
//     for each cursor xb in second from b, and each cursor ya in first from a:
//       for each pair (i, j) of the list of first matches from (ya, xb) (ListMatchPairs):
//         ya, xb = i, j;  candidate = prefix + first[i];  the best = candidate if longer
//         end the list at an empty remainder, or when the remainders are too short
//         to make the candidate longer than the best
//         Call(i + 1, j + 1, candidate)
//
// It is written with an explicit stack of Frame (one per call) instead of the machine's:
// Advance runs the call on top until it needs a call of its own (Next::kCall, Push) or
// ends (Next::kDone: the text it added goes to its caller as a chain of Link); Loop
// drives the stack; Run prepares the tables, starts the first call and reads the best
// text off the stack. These come first below.
//
// The speed-ups follow them. Each gives the same text in the same counted steps as the
// plain recursion would with the same skips, and each leaves out only work that cannot
// change the best text:
// - Bounds (inside Advance, CallBound): a call, or the rest of a list or a row, whose
//   prefix plus its remainders' longest common subsequence (suffix_lcs.h), or its reach
//   once built (reach_table.h, BuildReach), is not above the best is skipped;
//   RunOutList then only moves the cursors to where the list would have stopped.
// - The greedy first descent: ChainIsWhole finds it without writing frames and is the
//   whole search for most pairs of similar names; otherwise Descend writes its frames
//   in one sweep. For two equal short texts (EqualTextsAreWhole) the chain is the text
//   itself, known before any table is built.
// - Quiet rows (QuietAt, MarkQuiet, Finish): a note beside each bound records the gap
//   at which a call from there changed nothing, so that it is not made again.
// - Remembered calls (Recall, Remember, Recalled): once a search is long, the effect of
//   each finished call is kept under its starts and its gap and applied, not redone.
// - Compiled variants: kCount counts the bound's bits with the processor's own
//   instruction (LoopCounting); kRows compiles the search apart for a second text of at
//   most 64 units, whose bounds and matches are read from rows and masks.

#include "fuzzy/common_text_search.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "component/values/instruction_sets.h"
#include "component/values/thread_state.h"
#include "fuzzy/match_index.h"
#include "fuzzy/reach_table.h"
#include "fuzzy/suffix_lcs.h"
#include "fuzzy/table_memory.h"

namespace lorvane::fuzzy {

namespace {

constexpr int32_t kNoLink = -1;

// One call of the search: the texts first[a..] and second[b..], below a common text
// (the prefix) of `prefix` units built by the calls above it.
struct Frame {
  int32_t a = 0, b = 0;
  int32_t prefix = 0;
  // Best length minus prefix when the call began: with a and b, all that its course
  // depends on, since every test it makes compares prefix plus something with the best.
  int32_t entry_gap = 0;
  int32_t xb = 0, ya = 0;  // the two cursors, 0-based
  int32_t list_xb = 0;     // where the open list's matches in second were looked for
  int32_t next_i = 0;      // where the open list goes on in first
  int32_t link = kNoLink;  // the text this call has added after the prefix, if any
  int32_t pending = 0;     // position in first of the pair whose call is running
  // Where in quiet_xb_ the row starts that this call recorded since the best last
  // changed for it begin.
  uint32_t quiet_base = 0;
  enum : uint8_t { kNoList, kSinglePair, kPairs } list = kNoList;
};

// A common text as a chain: the unit first[position], then the chain `next`.
struct Link {
  int32_t position;
  int32_t next;
};

// The effect of a finished call, remembered under its starts and entry gap.
struct Remembered {
  uint64_t key = 0;  // 0: a free slot
  int32_t gap_out = 0;
  int32_t link = kNoLink;
};

Failure BudgetFailure() {
  return MakeFailure(FailureCode::kBudgetExceeded, u"The comparison would take too long");
}

class Search {
 public:
  // The common text into `text` (cleared first, its memory reused).
  Status Run(std::u16string_view first, std::u16string_view second, const SearchLimits& limits,
             std::u16string& text);
  const SearchStatistics& statistics() const { return statistics_; }
  // Gives back the tables (not the unit marks), after a search that needed large ones.
  // What the search took from the process's pool (table_memory.h), given back once the
  // tables that needed it are released.
  void ReturnPooledMemory() { memory_.Return(); }

  void ReleaseTables() {
    index_ = MatchIndex();
    lcs_ = SuffixLcs();
    reach_ = ReachTable();
    std::vector<Frame>().swap(frames_);
    std::vector<Link>().swap(links_);
    std::vector<int32_t>().swap(quiet_xb_);
    std::vector<Remembered>().swap(remembered_);
  }

 private:
  // kComplete: the best text has the length of the texts' longest common subsequence,
  // so nothing can lengthen it and the search is over.
  enum class Next { kCall, kDone, kComplete, kFailed };

  // The search proper, from the calls on the stack. kCount: the bound's bits are
  // counted by the processor's own instruction (compiled in where the processor has
  // one). kRows: the bound is in the rows over the second text and the index answers
  // from its masks (every short second text), so that reading them needs no choice of
  // layout.
  // Loop and Advance inline, Grow out of line (and SuffixLcs's helpers inline): without
  // the fuzzy code's attributes a name pair's search took a third longer (alternated
  // runs of bench/fuzzy_bench, medians).
  template <bool kCount, bool kRows>
  [[gnu::always_inline]] bool Loop();
  // `from_call`: f has just got back from a call of its own.
  template <bool kCount, bool kRows>
  [[gnu::always_inline]] Next Advance(Frame& f, bool from_call);
  // A call begun on top of the stack; a unit added before a chain into `into`.
  bool Push(int32_t a, int32_t b, int32_t prefix, int32_t gap);
  bool AddLink(int32_t position, int32_t next, int32_t& into);
  template <bool kRows>
  bool LoopPlain() { return Loop<false, kRows>(); }
#if LORVANE_X86
  template <bool kRows>
  [[gnu::target("popcnt")]] bool LoopCounting() { return Loop<true, kRows>(); }
  const bool counting_ = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
  }();
#else
  template <bool kRows>
  bool LoopCounting() { return Loop<false, kRows>(); }
  const bool counting_ = false;
#endif

  // The speed-ups (below the search in this file).
  template <bool kRows>
  bool RunOutList(Frame& f, int32_t from, int32_t last_j);
  enum class Descent { kComplete, kOnStack, kNotTaken, kFailed };
  // kRows: as for Loop (the index then answers from its masks).
  template <bool kRows>
  Descent Descend();
  template <bool kRows>
  Descent ChainIsWhole(std::u16string& text);
  bool EqualTextsAreWhole();
  void MakeRoomForChain(int32_t length);
  bool Recalled(Frame& f);
  bool StartRemembering();
  bool BuildReach();
  // The bound of a call from (a, b) that makes it skippable when it is not above the
  // best: its reach once that is built, else its remainders' longest common subsequence.
  template <bool kCount, bool kRows>
  int32_t CallBound(int32_t a, int32_t b) const {
    return reach_ready_ ? reach_.At(a, b) : lcs_.At<kCount, kRows>(a, b);
  }
  bool Remember(int32_t a, int32_t b, int32_t entry_gap, int32_t gap_out, int32_t link);
  bool Finish(const Frame& f);
  void Quieten(const Frame& f) { quiet_count_ = f.quiet_base; }

  // The note beside each bound in the table layout: the last gap (plus one) at which a
  // call from there changed nothing, and a bit that says whether the remembered calls
  // hold any call from there, so that most lookups cost no visit to the large table.
  static constexpr uint16_t kRememberedBit = 0x8000, kQuietGapMask = 0x7FFF;
  uint16_t* NoteAt(int32_t a, int32_t b) { return notes_ ? lcs_.Note(a, b) : nullptr; }
  bool QuietAt(int32_t a, int32_t b, int32_t gap) {
    const uint16_t* note = NoteAt(a, b);
    return note != nullptr && (*note & kQuietGapMask) == gap + 1;
  }
  void MarkQuiet(int32_t a, int32_t b, int32_t gap) {
    if (uint16_t* note = NoteAt(a, b)) *note = static_cast<uint16_t>((*note & kRememberedBit) | (gap + 1));
  }
  const Remembered* Recall(int32_t a, int32_t b, int32_t gap);
  uint64_t Key(int32_t a, int32_t b, int32_t gap) const {
    return ((static_cast<uint64_t>(a) * static_cast<uint64_t>(m_ + 1) + static_cast<uint64_t>(b)) *
                (static_cast<uint64_t>(std::min(n_, m_)) + 1) +
            static_cast<uint64_t>(gap)) + 1;
  }
  std::size_t Slot(uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
  bool Fail(Failure failure) {
    failure_ = std::move(failure);
    return false;
  }
  bool Check(Status status) { return status.ok() || Fail(std::move(status).failure()); }
  // Doubles a stack-like table; out of line, so that the calls that find room (nearly
  // all) stay small enough to inline and carry no Status.
  template <class T>
  [[gnu::noinline]] bool Grow(std::vector<T>& table) {
    return Check(memory_.Grow(table));
  }

  std::u16string_view first_, second_;
  int32_t n_ = 0, m_ = 0;
  int32_t best_ = 0;
  int32_t most_ = 0;  // the longest common subsequence of the two texts
  uint64_t steps_ = 0;
  uint64_t budget_ = 0;
  uint64_t remember_after_ = 0;
  TableMemory memory_{0};
  Failure failure_;
  int32_t call_a_ = 0, call_b_ = 0, call_prefix_ = 0, call_gap_ = 0;

  SearchStatistics statistics_;
  UnitMarks marks_;
  MatchIndex index_;
  SuffixLcs lcs_;
  ReachTable reach_;
  bool reach_ready_ = false;
  uint64_t reach_after_ = 0;  // the step count at which the reach is built
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  std::vector<Link> links_;
  std::size_t link_count_ = 0;
  // Second-text cursors at which calls on the stack started a row since the best last
  // changed for them: each is, with the gap at the end, a call that changes nothing.
  std::vector<int32_t> quiet_xb_;
  uint32_t quiet_count_ = 0;
  std::vector<Remembered> remembered_;
  std::size_t remembered_count_ = 0;
  int shift_ = 64;
  bool remembering_ = false;
  bool notes_ = false;  // the table layout, with gaps that fit beside the bit
};

// ---- The search: one call of the recursion (Advance), the stack of calls (Loop), its
// frames and links (Push, AddLink), and the search from start to text (Run).

// Runs the call f until it needs a call of its own (described by call_a_ and the
// others) or ends. The cursors, lists and tests are those of the plain recursion; what
// differs is only what it leaves out, each time because it cannot change the best text:
// the tests so marked below (Bound, Quiet row, Remembered call) are the speed-ups.
template <bool kCount, bool kRows>
inline Search::Next Search::Advance(Frame& f, bool from_call) {
  // Bound. Coming back from a call that may have raised the best: the test of the list's
  // opening, against the new best.
  if (from_call && f.list != Frame::kNoList && f.prefix + lcs_.At<kCount, kRows>(f.a, f.list_xb) <= best_)
    return Next::kDone;
  for (;;) {
    // Bound. Nothing can be longer than the longest common subsequence of the whole texts.
    if (best_ >= most_) return Next::kComplete;
    if (f.list == Frame::kNoList) {
      bool fresh_start = false;
      if (f.ya >= n_) {
        if (++f.xb >= m_) return Next::kDone;
        f.ya = f.a;
        fresh_start = true;
      }
      // Bound. Every pair from here on lies at or after xb in second: when the remainders'
      // longest common subsequence cannot lift this call's texts above the best, nothing
      // that the call still does can change the result.
      // At the start of a row (ya back at a), the rest of this call does what a call
      // from (a, xb) does, so that call's reach bounds it.
      if (f.prefix + (f.ya == f.a ? CallBound<kCount, kRows>(f.a, f.xb) : lcs_.At<kCount, kRows>(f.a, f.xb)) <= best_)
        return Next::kDone;
      // Quiet row, Remembered call. With both cursors back at the start of a row, the rest
      // of this call does what a call from (a, xb) with the same gap does: if that is known,
      // it is done.
      if (fresh_start) {
        if (Recalled(f)) return Next::kDone;
        if (quiet_count_ == quiet_xb_.size() && !Grow(quiet_xb_)) return Next::kFailed;
        quiet_xb_[quiet_count_++] = f.xb;
      }
      f.list_xb = f.xb;
      f.next_i = f.ya;
      f.list = first_[static_cast<std::size_t>(f.ya)] == second_[static_cast<std::size_t>(f.xb)]
                   ? Frame::kSinglePair
                   : Frame::kPairs;
      // Bound: no pair of the new list can lift the best, so it only moves the cursors.
      if (f.list == Frame::kPairs && f.prefix + lcs_.At<kCount, kRows>(f.ya, f.xb) <= best_) {
        if (!RunOutList<kRows>(f, f.ya, f.xb)) return Next::kFailed;
        continue;
      }
    }
    int32_t i = 0, j = 0;
    if (f.list == Frame::kSinglePair) {
      i = f.ya;
      j = f.xb;
      f.list = Frame::kNoList;  // the list ends after its one pair
    } else {
      i = index_.NextPair<kRows>(f.next_i, n_, f.list_xb, j);
      steps_ += static_cast<uint64_t>(i - f.next_i);
      if (i >= n_) {
        // Every later position of first was in this list, so the lists that would follow
        // from the same cursor are empty: the inner loop is over.
        f.list = Frame::kNoList;
        f.ya = n_;
        continue;
      }
      f.next_i = i + 1;
    }
    if (++steps_ > budget_) {
      Fail(BudgetFailure());
      return Next::kFailed;
    }
    f.ya = i;
    f.xb = j;
    const int32_t candidate = f.prefix + 1;
    if (candidate > best_) {
      best_ = candidate;
      Quieten(f);
      if (!AddLink(i, kNoLink, f.link)) return Next::kFailed;
    }
    const int32_t rest_first = n_ - 1 - i, rest_second = m_ - 1 - j;
    if (rest_first == 0 || rest_second == 0 || candidate + std::min(rest_first, rest_second) <= best_) {
      f.list = Frame::kNoList;
      f.ya = i + 1;
      continue;
    }
    if (f.list == Frame::kNoList) f.ya = i + 1;  // after a one-pair list
    if (steps_ >= reach_after_ && !BuildReach()) return Next::kFailed;
    // Bound. The call could add at most its reach (or the remainders' longest common
    // subsequence).
    if (candidate + CallBound<kCount, kRows>(i + 1, j + 1) <= best_) {
     
      // No later pair of this list lies before (i + 1, list_xb) either: the rest of the
      // list can only move the cursors.
      if (f.list == Frame::kPairs && candidate + lcs_.At<kCount, kRows>(i + 1, f.list_xb) <= best_) {
        if (!RunOutList<kRows>(f, i + 1, j)) return Next::kFailed;
      }
      continue;
    }
    const int32_t gap = best_ - candidate;
    // Quiet row.
    if (QuietAt(i + 1, j + 1, gap)) {
      ++steps_;
      continue;  // the last call from there with this gap changed nothing
    }
    // Remembered call.
    if (!remembering_ && steps_ >= remember_after_ && !StartRemembering()) return Next::kFailed;
    if (remembering_) {
      if (const Remembered* known = Recall(i + 1, j + 1, gap)) {
        ++steps_;
        if (known->gap_out > gap) {
          best_ = candidate + known->gap_out;
          Quieten(f);
          if (!AddLink(i, known->link, f.link)) return Next::kFailed;
        }
        continue;
      }
    }
    f.pending = i;
    call_a_ = i + 1;
    call_b_ = j + 1;
    call_prefix_ = candidate;
    call_gap_ = gap;
    return Next::kCall;
  }
}

// Runs the calls on the stack to the end of the search.
template <bool kCount, bool kRows>
inline bool Search::Loop() {
  bool ok = true;
  bool from_call = false;
  while (ok) {
    Frame& f = frames_[depth_ - 1];
    const Next next = Advance<kCount, kRows>(f, from_call);
    from_call = false;
    if (next == Next::kFailed) {
      ok = false;
    } else if (next == Next::kComplete) {
      break;
    } else if (next == Next::kCall) {
      ok = Push(call_a_, call_b_, call_prefix_, call_gap_);
    } else {
      from_call = true;
      if (depth_ == 1) break;
      const Frame done = f;
      if (!Finish(done)) {
        ok = false;
        break;
      }
      --depth_;
      Frame& caller = frames_[depth_ - 1];
      if (done.link != kNoLink) {
        Quieten(caller);
        ok = AddLink(caller.pending, done.link, caller.link);
      }
    }
  }
  return ok;
}

inline bool Search::Push(int32_t a, int32_t b, int32_t prefix, int32_t gap) {
  if (depth_ == frames_.size() && !Grow(frames_)) return false;
  Frame& f = frames_[depth_++];
  f.a = f.ya = a;
  f.b = f.xb = b;
  f.prefix = prefix;
  f.entry_gap = gap;
  f.list_xb = f.next_i = f.pending = 0;
  f.link = kNoLink;
  f.quiet_base = quiet_count_;
  f.list = Frame::kNoList;
  return true;
}

inline bool Search::AddLink(int32_t position, int32_t next, int32_t& into) {
  if (link_count_ == links_.size() && !Grow(links_)) return false;
  links_[link_count_] = Link{position, next};
  into = static_cast<int32_t>(link_count_++);
  return true;
}

Status Search::Run(std::u16string_view first, std::u16string_view second, const SearchLimits& limits,
                   std::u16string& text) {
  text.clear();
  statistics_ = {};
  if (first.empty() || second.empty()) return Ok();
  if (first.size() >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) ||
      second.size() >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    return TableMemory::Refuse();
  // A text of one unit has that unit in common with the other text, or nothing: the
  // search would visit the one pair that holds it and stop there.
  if (first.size() == 1 || second.size() == 1) {
    const std::u16string_view unit = first.size() == 1 ? first : second, other = first.size() == 1 ? second : first;
    if (other.find(unit[0]) != std::u16string_view::npos) text.assign(unit);
    return Ok();
  }
  first_ = first;
  second_ = second;
  n_ = static_cast<int32_t>(first.size());
  m_ = static_cast<int32_t>(second.size());
  best_ = 0;
  // Building the tables counts too: the dense table of longest common subsequences
  // (texts both longer than 64) costs about a step per two cells, so that the many
  // passes of one comparison of two long texts cannot go on for minutes within budget.
  const uint64_t cells = static_cast<uint64_t>(n_) * static_cast<uint64_t>(m_);
  steps_ = static_cast<uint64_t>(n_) + static_cast<uint64_t>(m_) + (std::min(n_, m_) > 64 ? cells / 2 : 0);
  budget_ = limits.step_budget;
  remember_after_ = limits.remember_after_steps;
  memory_ = TableMemory(limits.table_bytes);
  depth_ = 0;
  link_count_ = 0;
  remembered_count_ = 0;
  remembering_ = false;
  reach_ready_ = false;
  reach_after_ = std::max(n_, m_) <= ReachTable::kLongestText
                     ? cells * limits.reach_after_steps_per_cell
                     : std::numeric_limits<uint64_t>::max();
  // The stack and the links keep their size from search to search (their slots are
  // written before they are read); the remembered calls start empty.
  memory_.Adopt(frames_);
  memory_.Adopt(links_);
  memory_.Adopt(quiet_xb_);
  quiet_count_ = 0;
  remembered_.clear();
  // By memcmp: the units' own comparison goes a unit at a time.
  if (!limits.plain_descent && n_ == m_ && std::memcmp(first.data(), second.data(), first.size() * sizeof(char16_t)) == 0 &&
      EqualTextsAreWhole()) {
    text.assign(first);
    statistics_ = {steps_, memory_.used()};
    return Ok();
  }

  LV_TRY(index_.Build(first, second, marks_, memory_, limits.long_text_layouts));
  if (!index_.shares_a_unit()) return Ok();  // no unit in common
  LV_TRY(lcs_.Build(index_, n_, m_, memory_, limits.long_text_layouts));
  if (steps_ > budget_) {
    statistics_ = {steps_, memory_.used()};
    return BudgetFailure();
  }
  most_ = lcs_.At(0, 0);
  notes_ = lcs_.Note(0, 0) != nullptr && most_ < kQuietGapMask;
  MakeRoomForChain(most_);
  // A second text of at most 64 units (nearly every pair of names) gets the bound's rows
  // over it and the index's masks: the search is compiled apart for them.
  const bool rows = lcs_.rows_over_second() && index_.first_masks() != nullptr;
  if (!limits.plain_descent) {
    const Descent chain = rows ? ChainIsWhole<true>(text) : ChainIsWhole<false>(text);
    if (chain != Descent::kNotTaken) statistics_ = {steps_, memory_.used()};
    if (chain == Descent::kComplete) return Ok();
    if (chain == Descent::kFailed) return std::move(failure_);
  }
  const Descent descent = rows ? Descend<true>() : Descend<false>();
  bool ok = descent != Descent::kFailed;
  if (descent == Descent::kNotTaken) ok = Push(0, 0, 0, 0);
  if (ok && descent != Descent::kComplete) {
    if (counting_ && !limits.plain_bit_count) {
      ok = rows ? LoopCounting<true>() : LoopCounting<false>();
    } else {
      ok = rows ? LoopPlain<true>() : LoopPlain<false>();
    }
  }
  statistics_ = {steps_, memory_.used()};
  if (!ok) return std::move(failure_);

  // The best text is the prefix of the call on top of the stack (one unit per call below
  // it) and what that call has added. Every change of the best is made in the call on
  // top and handed to its caller when it ends; and once the best has the length of the
  // longest common subsequence, no call is begun (its bound, the prefix plus the
  // remainders' longest common subsequence, is never above that length), so a search
  // that stops there stops in the call that holds the rest of the best text.
  text.resize(static_cast<std::size_t>(best_));
  std::size_t k = 0;
  for (std::size_t d = 0; d + 1 < depth_; ++d) text[k++] = first[static_cast<std::size_t>(frames_[d].pending)];
  for (int32_t link = frames_[depth_ - 1].link; link != kNoLink; link = links_[static_cast<std::size_t>(link)].next)
    text[k++] = first[static_cast<std::size_t>(links_[static_cast<std::size_t>(link)].position)];
  return Ok();
}

// ---- The speed-ups, in the order the search meets them: the greedy first descent
// (ChainIsWhole, Descend), the run-out list of the bounds (RunOutList), quiet rows and
// remembered calls (Recalled, Finish, StartRemembering, Recall, Remember), the reach
// table (BuildReach).

// The first descent's chain alone, without its frames: when it is as long as the longest
// common subsequence it is the result (Descend would stop there with kComplete, and the
// frames it writes would never be read), which is so for most pairs of similar names.
// Into `text` then (kComplete), with the steps that Descend would count; otherwise
// kNotTaken, `text` empty and nothing else changed, and Descend walks the chain again.
// Taken only where Descend would be (the stack and the links have room for the chain),
// so that what a search takes from its memory cap, and so whether it fits, stays the same.
template <bool kRows>
Search::Descent Search::ChainIsWhole(std::u16string& text) {
  if (static_cast<std::size_t>(most_) > std::min(frames_.size(), links_.size())) return Descent::kNotTaken;
  const int32_t n = n_, m = m_, most = most_;
  const MatchIndex& index = index_;
  text.resize(static_cast<std::size_t>(most));
  char16_t* const units = text.data();
  int32_t a = 0, xb = 0;            // where the call of the next pair begins
  int32_t call_a = 0, call_xb = 0;  // where the call of the last pair began
  int32_t length = 0, last_i = 0, last_j = 0, j = 0;
  for (int32_t i = index.NextPair<kRows>(0, n, xb, j); i < n; i = index.NextPair<kRows>(i + 1, n, xb, j)) {
    units[length++] = first_[static_cast<std::size_t>(i)];
    call_a = a;
    call_xb = xb;
    last_i = i;
    last_j = j;
    a = i + 1;
    xb = j + 1;
    if (xb >= m || length >= most) break;
  }
  const uint64_t steps = steps_ + static_cast<uint64_t>(last_i) + 1;  // as Descend counts them
  if (length < most || steps > budget_ || steps >= remember_after_) {
    text.clear();
    return Descent::kNotTaken;
  }
  steps_ = steps;
  best_ = length;
  // As Descend leaves the last pair's call: its list run out when the pair was not alone
  // in it and the remainders from the call's start in second share nothing.
  if (last_i + 1 < n && last_j + 1 < m && !(last_i == call_a && last_j == call_xb) &&
      lcs_.At<false, kRows>(last_i + 1, call_xb) == 0) {
    Frame last;
    last.prefix = length - 1;
    last.list_xb = call_xb;
    if (!RunOutList<kRows>(last, last_i + 1, last_j)) {
      text.clear();
      return Descent::kFailed;
    }
  }
  return Descent::kComplete;
}

// Two equal texts (the search's first and second the same units) of at most 64 units:
// the first descent takes pair (i, i) after pair, its chain is the whole text, and
// ChainIsWhole would give it. This gives the same without building the index and the
// bound, under the conditions in which ChainIsWhole is taken and finds it: room on the
// stack and in the links for the chain, its steps within the budget and below the
// threshold of remembered calls. Texts of at most 64 units take no table memory, so
// what the search holds of its cap is the same too. Counts the chain's steps (one for
// each unit of first, as Descend counts them) and says whether it was taken; nothing
// changes otherwise.
bool Search::EqualTextsAreWhole() {
  if (n_ > 64) return false;
  MakeRoomForChain(n_);
  if (static_cast<std::size_t>(n_) > std::min(frames_.size(), links_.size())) return false;
  const uint64_t steps = steps_ + static_cast<uint64_t>(n_);
  if (steps > budget_ || steps >= remember_after_) return false;
  steps_ = steps;
  best_ = n_;
  return true;
}

// The stack and the links grown, within the cap, to hold a chain of `length` calls before
// the first descent: whether the descent's shortcuts find room (and so the steps that a
// search counts) then depends on the two texts alone, not on the sizes that earlier
// searches on this thread left the tables at. A table that the cap cannot hold keeps its
// size, and the search takes the general way as before.
void Search::MakeRoomForChain(int32_t length) {
  const auto needed = static_cast<std::size_t>(length);
  while (frames_.size() < needed && memory_.Grow(frames_).ok()) {
  }
  while (links_.size() < needed && memory_.Grow(links_).ok()) {
  }
}

// The search's first descent is greedy: every call visits first the pair of the first
// position of its first text that has a match in its second text, at the first such
// match, and that pair is longer than the best (which the calls above have just set to
// their prefix), so it becomes the best and, while its remainders still have a unit in
// common (their longest common subsequence is not 0), the call for them is made at once.
// Nothing else can intervene in that descent: no call has ended, so none is remembered
// or marked as changing nothing, and no list is started afresh. This walks that chain
// of pairs and writes the frames, links and steps that the calls would have left, up to
// the last pair, whose call goes on from there (after running out its list, when the
// tests below say so). When the chain is as long as the longest common subsequence,
// that is the result (kComplete); otherwise the search goes on from the stack
// (kOnStack). It is not taken when something on the way would have failed, started
// remembering or built the reach table (the steps stay within the budget and below
// both thresholds), or when the stack and the links have no room for the chain yet.
template <bool kRows>
Search::Descent Search::Descend() {
  // Room for the chain (never longer than the longest common subsequence).
  if (static_cast<std::size_t>(most_) > std::min(frames_.size(), links_.size())) return Descent::kNotTaken;
  int32_t a = 0;   // where the call of the next pair begins in first
  int32_t xb = 0;  // and in second
  int32_t last_i = 0, last_j = 0;
  int32_t length = 0;
  // In locals: the frames' fields could otherwise be the members, as the compiler sees it.
  const int32_t n = n_, m = m_, most = most_;
  const MatchIndex& index = index_;
  Frame* const frames = frames_.data();
  Link* const links = links_.data();
  int32_t j = 0;
  for (int32_t i = index.NextPair<kRows>(0, n, xb, j); i < n; i = index.NextPair<kRows>(i + 1, n, xb, j)) {
    // The call's list holds this pair alone when both remainders start with its unit.
    const bool single_pair = i == a && j == xb;
    Frame& f = frames[length];
    f.a = a;
    f.b = f.list_xb = xb;
    f.prefix = length;
    f.entry_gap = 0;
    f.xb = j;
    f.ya = single_pair ? i + 1 : i;
    f.next_i = single_pair ? a : i + 1;
    f.list = single_pair ? Frame::kNoList : Frame::kPairs;
    f.link = length;
    f.pending = i;
    f.quiet_base = 0;
    links[length] = Link{i, kNoLink};
    last_i = i;
    last_j = j;
    ++length;
    a = i + 1;
    xb = j + 1;
    if (xb >= m || length >= most) break;
  }
  const uint64_t steps = steps_ + static_cast<uint64_t>(last_i) + 1;  // each position of first up to the last pair
  if (steps > budget_ || steps >= remember_after_ || (length < most_ && steps >= reach_after_))
    return Descent::kNotTaken;
  depth_ = link_count_ = static_cast<std::size_t>(length);
  best_ = length;
  steps_ = steps;
  // The last pair's call goes on: its list ends at an empty remainder; otherwise no call
  // is made for the pair (the remainders have no unit in common), and the rest of the
  // list is run out when its bound does not exceed the best.
  Frame& f = frames_[depth_ - 1];
  if (last_i + 1 == n_ || last_j + 1 == m_) {
    f.list = Frame::kNoList;
    f.ya = last_i + 1;
  } else if (f.list == Frame::kPairs && lcs_.At<false, kRows>(last_i + 1, f.list_xb) == 0) {
    if (!RunOutList<kRows>(f, last_i + 1, last_j)) return Descent::kFailed;
  }
  return length == most_ ? Descent::kComplete : Descent::kOnStack;
}

// Visits the rest of f's open list from position `from` of first when no pair of it can
// change the best text, so that only the cursors move: to the pair at which the list
// stops (a remainder too short), or to the last pair when it runs out. `last_j` is the
// second-text position of the pair visited before.
template <bool kRows>
bool Search::RunOutList(Frame& f, int32_t from, int32_t last_j) {
  const int32_t gap = best_ - f.prefix;  // at least 1: no candidate can be longer
  const int32_t stop_first = n_ - gap, stop_second = m_ - gap;
  int32_t i = from;
  for (; i < n_; ++i) {
    const int32_t j = index_.NextMatch<kRows>(i, f.list_xb);
    if (j >= m_) continue;
    last_j = j;
    if (i >= stop_first || j >= stop_second) break;
  }
  f.list = Frame::kNoList;
  f.xb = last_j;
  f.ya = i < n_ ? i + 1 : n_;
  steps_ += static_cast<uint64_t>(i - from) + 1;
  if (steps_ > budget_) return Fail(BudgetFailure());
  return true;
}

// Whether the effect of a call from f's present cursors with f's present gap is known;
// if so, it is applied to f.
bool Search::Recalled(Frame& f) {
  const int32_t gap = best_ - f.prefix;
  if (QuietAt(f.a, f.xb, gap)) return true;
  if (!remembering_) return false;
  const Remembered* known = Recall(f.a, f.xb, gap);
  if (known == nullptr) return false;
  if (known->gap_out > gap) {
    best_ = f.prefix + known->gap_out;
    f.link = known->link;
    Quieten(f);
  }
  return true;
}

// Keeps what a finished call f has shown: its own effect, and that each row it started
// since its last change of the best (a call from there with the final gap) changes nothing.
bool Search::Finish(const Frame& f) {
  const int32_t gap_out = best_ - f.prefix;
  if (f.link == kNoLink) {
    MarkQuiet(f.a, f.b, f.entry_gap);
  }
  if (remembering_ && !Remember(f.a, f.b, f.entry_gap, gap_out, f.link)) return false;
  for (uint32_t k = f.quiet_base; k < quiet_count_; ++k) {
    const int32_t xb = quiet_xb_[k];
    MarkQuiet(f.a, xb, gap_out);
    if (remembering_ && !Remember(f.a, xb, gap_out, gap_out, kNoLink)) return false;
  }
  quiet_count_ = f.quiet_base;
  return true;
}

bool Search::StartRemembering() {
  remembering_ = true;
  if (!Check(memory_.Fit(remembered_, 1024))) return false;
  shift_ = 64 - 10;
  return true;
}

const Remembered* Search::Recall(int32_t a, int32_t b, int32_t gap) {
  if (const uint16_t* note = NoteAt(a, b); note != nullptr && (*note & kRememberedBit) == 0) return nullptr;
  const uint64_t key = Key(a, b, gap);
  const std::size_t mask = remembered_.size() - 1;
  for (std::size_t s = Slot(key);; s = (s + 1) & mask) {
    const Remembered& slot = remembered_[s];
    if (slot.key == key) return &slot;
    if (slot.key == 0) return nullptr;
  }
}

bool Search::Remember(int32_t a, int32_t b, int32_t entry_gap, int32_t gap_out, int32_t link) {
  if (2 * (remembered_count_ + 1) > remembered_.size()) {
    std::vector<Remembered> old;
    old.swap(remembered_);
    // The old slots still count against the cap while they are moved.
    if (!Check(memory_.Fit(remembered_, old.size() * 2))) return false;
    --shift_;
    const std::size_t mask = remembered_.size() - 1;
    for (const Remembered& entry : old) {
      if (entry.key == 0) continue;
      std::size_t s = Slot(entry.key);
      while (remembered_[s].key != 0) s = (s + 1) & mask;
      remembered_[s] = entry;
    }
    memory_.Release(old);
  }
  const uint64_t key = Key(a, b, entry_gap);
  const std::size_t mask = remembered_.size() - 1;
  std::size_t s = Slot(key);
  while (remembered_[s].key != 0 && remembered_[s].key != key) s = (s + 1) & mask;
  if (remembered_[s].key == 0) ++remembered_count_;
  remembered_[s] = Remembered{key, gap_out, link};
  if (uint16_t* note = NoteAt(a, b)) *note |= kRememberedBit;
  return true;
}

// Builds the reach table; a pair of texts whose table does not fit goes on without it.
bool Search::BuildReach() {
  reach_after_ = std::numeric_limits<uint64_t>::max();
  Status built = index_.NumberUnits(marks_, memory_);
  if (built.ok()) built = reach_.Build(index_, n_, m_, memory_, steps_);
  if (!built.ok() && built.failure().code != FailureCode::kOutOfMemory) return Check(built);
  reach_ready_ = built.ok();
  if (steps_ > budget_) return Fail(BudgetFailure());
  return true;
}

// Large tables are given back after the search; small ones stay for the next, so that a
// column of short names costs no allocation per pair.
constexpr std::size_t kTablesKeptBytes = std::size_t{4} << 20;

// One search per thread: its tables, stack and unit marks are reused from pair to pair.
Search& ThreadSearch() { return ThreadState<Search>(); }

}  // namespace

std::vector<MatchPair> ListMatchPairs(std::u16string_view first, std::u16string_view second,
                                      int32_t offset_first, int32_t offset_second) {
  std::vector<MatchPair> list;
  const auto n = static_cast<int32_t>(first.size()), m = static_cast<int32_t>(second.size());
  if (offset_first < 0 || offset_second < 0 || offset_first >= n || offset_second >= m) return list;
  for (int32_t i = offset_first; i < n; ++i) {
    const std::u16string_view rest = second.substr(static_cast<std::size_t>(offset_second));
    const std::size_t found = rest.find(first[static_cast<std::size_t>(i)]);
    if (found == std::u16string_view::npos) continue;
    const int32_t j = offset_second + static_cast<int32_t>(found);
    list.push_back({i + 1, j + 1});
    if (i == offset_first && j == offset_second) break;
  }
  return list;
}

Status FindCommonTextInto(std::u16string& text, std::u16string_view first, std::u16string_view second,
                          const SearchLimits& limits, SearchStatistics* statistics) {
  Search& search = ThreadSearch();
  Status status = search.Run(first, second, limits, text);
  if (statistics != nullptr) *statistics = search.statistics();
  if (search.statistics().table_bytes > kTablesKeptBytes) search.ReleaseTables();
  search.ReturnPooledMemory();
  return status;
}

Outcome<std::u16string> FindCommonText(std::u16string_view first, std::u16string_view second,
                                       const SearchLimits& limits) {
  std::u16string text;
  LV_TRY(FindCommonTextInto(text, first, second, limits));
  return text;
}

SearchStatistics LastSearchStatistics() { return ThreadSearch().statistics(); }

}  // namespace lorvane::fuzzy
