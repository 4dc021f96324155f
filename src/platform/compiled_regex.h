// CompiledRegex: one pattern compiled by PCRE2's 16-bit library, and the per-thread cache
// of the service that keeps the last few of them.
//
// RegexService objects live for one call, but lvREGEX runs the same pattern over
// millions of cells, so compiling is done once per distinct (pattern, ignore case) and
// kept in a small cache of the calling thread (the criteria functions keep their compiled
// patterns in their own cache, by criteria). A cached pattern holds nothing that
// one call could leave for the next to see: its match data is filled and read within one
// Find, and the first match that a Test keeps is only handed back for the same text.
//
//   std::shared_ptr<CompiledRegex> regex = CompiledRegex::Cached(u"a.c", /*ignore_case=*/false);
//   LV_TRY(regex->status());                     // the pattern could not be compiled
//   CompiledRegex::Budget budget;                // one per search of a text
//   LV_ASSIGN(bool found, regex->Find(text, 0, budget));
//   if (found) { std::size_t start = regex->groups()[0], end = regex->groups()[1]; }
//
// A CompiledRegex belongs to the thread that made it (its JIT stack is that thread's).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "component/values/failure.h"
#include "platform/caseless_literal.h"
#include "platform/plain_pattern.h"
#include "platform/regex_service.h"
#include "platform/unit_class_pattern.h"

namespace lorvane::platform {

// The offset PCRE2 gives a group that took no part in the match.
inline constexpr std::size_t kUnsetOffset = static_cast<std::size_t>(-1);

class CompiledRegex {
 public:
  // The pattern from the calling thread's cache, compiled on a miss. A pattern that
  // cannot be compiled is cached too, with its failure in status().
  static std::shared_ptr<CompiledRegex> Cached(std::u16string_view pattern, bool ignore_case);
  // Compiles without the cache.
  static std::shared_ptr<CompiledRegex> Compile(std::u16string_view pattern, bool ignore_case);
  // Compile into `slot`: in the pattern it holds, when nothing else shares it (its
  // buffers reused), else into a new one.
  static void CompileInto(std::shared_ptr<CompiledRegex>& slot, std::u16string_view pattern, bool ignore_case);
  // What CompileInto gives for the pattern that matches exactly `units` (each unit with a
  // meaning of its own escaped), made without writing or reading that pattern: a literal
  // searched without PCRE2. For a caller that already knows its units (a criterion that
  // changes on every call). False, with `slot` left as it is, for no units, more than
  // half of kMostLiteralUnits, or case ignored with a unit that PCRE2 folds its own way:
  // the caller then compiles the pattern as usual.
  static bool LiteralInto(std::shared_ptr<CompiledRegex>& slot, std::u16string_view units, bool ignore_case);
  // The longest pattern of a literal that is searched without PCRE2: far below the size
  // of compiled pattern that PCRE2 refuses (64 Ki code units, two a literal unit), so
  // that a pattern is refused or taken alike either way.
  static constexpr std::size_t kMostLiteralUnits = 4096;

  ~CompiledRegex();
  // The PCRE2 objects are owned; a copy would free them twice.
  CompiledRegex(const CompiledRegex&) = delete;
  CompiledRegex& operator=(const CompiledRegex&) = delete;

  const std::u16string& pattern() const {
    if (pattern_is_units_) EscapeLiteralPattern();
    return pattern_;
  }
  bool ignore_case() const { return ignore_case_; }
  // Ok, or FailureCode::kRegexError with PCRE2's message and the offset in the pattern.
  const Status& status() const { return status_; }

  // Tells the pattern how long a text it is about to scan, so that it can decide whether
  // JIT compilation pays (see kJitAfterUnits). Never changes a result.
  void PrepareFor(std::size_t text_length) {
    units_scanned_ += text_length;
    if (jit_state_ == JitState::kNotYet && units_scanned_ >= kJitAfterUnits) JitCompileNow();
  }
  // What every search of a text does first: fails when the pattern could not be compiled
  // or the text is too long for 32-bit match offsets; PrepareFor otherwise. Inline, as
  // a search of a short cell does little else.
  Status PrepareToScan(std::u16string_view text) {
    if (!status_.ok() || text.size() > kMaxScanLength) return ScanRefused(text);
    PrepareFor(text.size());
    return Ok();
  }

  // The time that one search (a Test, an Execute, a Replace) may spend, kept across its
  // calls of Find. See compiled_regex.cpp.
  class Budget {
   private:
    friend class CompiledRegex;
    bool started_ = false;
    std::chrono::steady_clock::time_point start_;
    std::size_t positions_ = 0;  // start positions tried since the clock was last read
  };

  // Finds the leftmost match that starts at `start` or later (start <= text.size()).
  // False when there is none. Fails with FailureCode::kBudgetExceeded when the match
  // runs into its limits. After a true Find, groups() holds its offsets. Only for a
  // pattern whose status() is Ok.
  Outcome<bool> Find(std::u16string_view text, std::size_t start, Budget& budget) {
    const int result = Search(text, start, budget);
    if (result < 0) return SearchFailure(result);
    return result > 0;
  }
  // Find for loops over many matches: 1 found, 0 none, below 0 a code for SearchFailure.
  // The plain patterns and those served by a table of units are searched here, inline,
  // so that a loop over their matches keeps its setup out of the loop; the others by
  // PCRE2, out of line.
  [[gnu::always_inline]] int Search(std::u16string_view text, std::size_t start, Budget& budget) {
    if (literal_) {
      const std::size_t at = FindLiteral(text, start, literal_units_);
      if (at == std::u16string_view::npos) return 0;
      ovector_[0] = at;
      ovector_[1] = at + literal_units_.size();
      return 1;
    }
    if (caseless_literal_) {
      const std::size_t at = FindCaselessLiteral(text, start, literal_units_);
      if (at == std::u16string_view::npos) return 0;
      ovector_[0] = at;
      ovector_[1] = at + literal_units_.size();
      return 1;
    }
    if (TableServes()) {
      UnitMembership::State state;
      const std::size_t at = unit_table_->FirstNotOut(text, start, state);
      if (at == std::u16string_view::npos) return 0;
      if (state != UnitMembership::kIn) return SearchUnitClassFrom(text, at);
      if (unit_table_repeats_) return RunFrom(text, at);
      ovector_[0] = at;
      ovector_[1] = at + 1;
      return 1;
    }
    if (unit_runs_.count != 0) {
      std::size_t end = 0;
      const std::size_t at = unit_runs_.Find(text, start, end);
      if (at == std::u16string_view::npos) return 0;
      ovector_[0] = at;
      ovector_[1] = end;
      if (unit_runs_.grouped) {
        ovector_[2] = at;
        ovector_[3] = end;
      }
      return 1;
    }
    return SearchPcre2(text, start, budget);
  }
  static Failure SearchFailure(int code);

  // Calls on_match(groups) for the matches that start at `start` or later: the first
  // only, or every one when `all`, leftmost first and never overlapping; after an empty
  // match the next search starts one code unit further on, as JavaScript's does (PCRE2's
  // own global matching, like Perl's, would first try a non-empty match at the same
  // place). Stops when on_match returns false, and at the first failure of Find.
  // Inline, with on_match in the loop: a caller that stops after a few matches (the
  // third word of a long text) pays little more than the searches.
  template <class OnMatch>
  Status Scan(std::u16string_view text, std::size_t start, bool all, Budget& budget, OnMatch&& on_match) {
    if (all && TableServes()) {
      const int rc = ForEachUnitMatch(text, start, [&](std::size_t at, std::size_t end) {
        ovector_[0] = at;
        ovector_[1] = end;
        return static_cast<bool>(on_match(groups()));
      });
      return rc < 0 ? Status(SearchFailure(rc)) : Ok();
    }
    while (start <= text.size()) {
      const int found = Search(text, start, budget);
      if (found < 0) return SearchFailure(found);
      if (found == 0) break;
      if (!on_match(groups()) || !all) break;
      start = NextStart(start, groups());
    }
    return Ok();
  }
  // Scan's matches appended to `into`, with the loop and the search in one function: what
  // a caller that lists the matches uses, as it costs a fraction of a callback per match.
  Status CollectMatches(std::u16string_view text, bool all, Budget& budget, std::vector<RegexMatch>& into);
  // The number of Scan's matches from the start of `text` with `all`, counted without
  // handing them out; fails where Scan fails.
  Outcome<std::size_t> CountMatches(std::u16string_view text, Budget& budget);
  // Where the search after a match goes on.
  static std::size_t NextStart(std::size_t start, std::span<const std::size_t> groups) {
    const std::size_t next = groups[1] > groups[0] ? groups[1] : groups[1] + 1;
    return next > start ? next : start + 1;  // always forward, whatever the pattern reports
  }

  // Start and end offsets of the whole match and of every group, in pairs, as the last
  // true Find left them: 2 * (group_count() + 1) values, kUnsetOffset for a group that
  // took no part.
  std::span<const std::size_t> groups() const { return {ovector_, 2 * (static_cast<std::size_t>(group_count_) + 1)}; }
  uint32_t group_count() const { return group_count_; }
  // Whether the pattern names any of its groups, and the number of the group so named
  // (0 when none is).
  bool has_named_groups() const { return has_names_; }
  uint32_t GroupNumber(std::u16string_view name) const;
  bool jit_compiled() const { return jit_state_ == JitState::kCompiled; }
  // Whether the pattern's matches are found by a table of its units (see
  // unit_class_pattern.h) rather than by a search of PCRE2.
  bool matched_by_unit_table() const { return TableServes(); }

  // The first match of a text, kept by the last KeepFirstMatch so that the search that
  // follows on the same text need not find it again.
  struct FirstMatch {
    bool found = false;
    std::vector<std::size_t> groups;  // as groups() gave them
  };
  // Finds the first match of `text` and keeps it with a copy of the text, under a new
  // first_match_ticket(). Gives whether there is one.
  Outcome<bool> KeepFirstMatch(std::u16string_view text, Budget& budget);
  uint64_t first_match_ticket() const { return last_ticket_; }
  // The kept first match, when `ticket` is that of the last KeepFirstMatch and `text`
  // has the same units as the text it was found in; nullptr otherwise.
  const FirstMatch* FirstMatchOf(uint64_t ticket, std::u16string_view text) const;

 private:
  // kNotNeeded: a plain pattern (see plain_pattern.h), which PCRE2 never searches, or one
  // served by a table of units (unit_class_pattern.h), which PCRE2 only matches on a unit.
  enum class JitState : uint8_t { kNotYet, kCompiled, kFailed, kNotNeeded };
  struct Pcre2;
  CompiledRegex() = default;
  Status CompileNow();
  // Scanned units after which a pattern is JIT-compiled: compiling costs 3 to 5
  // microseconds against well under one for the interpreter, and pays back once a pattern
  // has scanned about a thousand code units (at once for a long text, after some fifty
  // calls on short cells).
  static constexpr std::size_t kJitAfterUnits = 1024;
  static constexpr std::size_t kMaxScanLength = 0x7fffffff;  // 32-bit match offsets
  // Back to the state of a pattern not yet compiled, its buffers kept.
  void Clear();
  // The literal state for the units in literal_units_ (unfolded), which Compile gives a
  // pattern of such units.
  void BecomeLiteral();
  // pattern_ from the literal units that LiteralInto left in it: what pattern() gives.
  void EscapeLiteralPattern() const;
  void JitCompileNow();
  Status ScanRefused(std::u16string_view text) const;
  int SearchPcre2(std::u16string_view text, std::size_t start, Budget& budget);
  int SearchWith(std::size_t engine, std::u16string_view text, std::size_t& start, Budget& budget);
  // Whether the table of units finds the matches: it has one, and no literal (which is
  // searched before it) took the pattern's place without compiling it.
  bool TableServes() const { return unit_table_ != nullptr && !literal_ && !caseless_literal_; }
  // Whether PCRE2 compiled the pattern as a one-unit atom that the table may serve.
  bool CompiledAsUnitClass() const;
  // A unit-class pattern's search from `at`, whose unit is not known to stay out: the
  // table's unknown units learnt, those matched in place matched, until a match or the end.
  int SearchUnitClassFrom(std::u16string_view text, std::size_t at);
  // PCRE2's verdict on `unit` alone, kept in the table.
  UnitMembership::State LearnUnit(char16_t unit);
  // A repeated unit-class pattern's match from `at`, whose unit is in the set: the run of
  // units in the set from there, or PCRE2's anchored match at `at` when the run meets a
  // unit matched in place (which PCRE2 may read with its neighbour). 1 (groups() hold
  // it), or a code for SearchFailure.
  int RunFrom(std::u16string_view text, std::size_t at);
  // PCRE2's anchored match at `at` in the whole text: 1 (groups() hold it), 0, or a code
  // for SearchFailure.
  int MatchInPlace(std::u16string_view text, std::size_t at);
  // Calls on_match(start, end) for every match of a unit-class pattern from `start`, until
  // it returns false; 0, or a code for SearchFailure. One pass, each unit's state read
  // once: the matches of one unit never overlap, and each search after one would start
  // at the next unit. Inline, with on_match in the loop, as a match costs a few
  // instructions.
  template <class OnMatch>
  int ForEachUnitMatch(std::u16string_view text, std::size_t start, OnMatch&& on_match) {
    const char16_t* const data = text.data();
    const UnitMembership& members = *unit_table_;  // in a register, not read again after each match
    for (std::size_t at = start; at < text.size(); ++at) {
      UnitMembership::State state = members.Of(data[at]);
      if (state == UnitMembership::kOut) continue;
      if (state == UnitMembership::kUnknown) state = LearnUnit(data[at]);
      if (state == UnitMembership::kIn && !unit_table_repeats_) {
        if (!on_match(at, at + 1)) break;
      } else if (state != UnitMembership::kOut) {
        const int found = state == UnitMembership::kIn ? RunFrom(text, at) : MatchInPlace(text, at);
        if (found < 0) return found;
        if (found > 0) {
          if (!on_match(ovector_[0], ovector_[1])) break;
          at = std::max(ovector_[1], at + 1) - 1;  // the next search starts where it ends
        }
      }
    }
    return 0;
  }

  // The pattern; or, while pattern_is_units_, a literal's from LiteralInto that is
  // written when it is first read, from literal_units_ or, where those are folded, from
  // the unfolded units held here. Mutable for that: a CompiledRegex belongs to one thread.
  mutable std::u16string pattern_;
  mutable bool pattern_is_units_ = false;
  bool ignore_case_ = false;
  Status status_ = Ok();
  std::unique_ptr<Pcre2> pcre2_;
  std::size_t* ovector_ = nullptr;
  // Patterns found without PCRE2 (see plain_pattern.h): literal units (perhaps escaped),
  // with letter case counted or, see caseless_literal.h, ignored; or runs of one of a few
  // units, with letter case counted.
  bool literal_ = false;
  // A literal with case ignored whose units FoldsAsPcre2 takes (see caseless_literal.h).
  bool caseless_literal_ = false;
  // The units that either kind of literal matches, folded when case is ignored.
  std::u16string literal_units_;
  std::size_t literal_groups_[2] = {};  // a literal's match, which no PCRE2 match data holds
  UnitRuns unit_runs_;
  // The table of a pattern that matches one unit of a set, or a run of them when
  // unit_table_repeats_; nullptr for any other.
  std::unique_ptr<UnitMembership> unit_table_;
  bool unit_table_repeats_ = false;
  uint32_t group_count_ = 0;
  bool has_names_ = false;
  JitState jit_state_ = JitState::kNotYet;
  std::size_t units_scanned_ = 0;

  uint64_t last_ticket_ = 0;
  std::u16string first_match_text_;
  FirstMatch first_match_;
};

}  // namespace lorvane::platform
