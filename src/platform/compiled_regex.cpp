#include "platform/compiled_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "component/values/thread_state.h"

namespace lorvane::platform {

namespace {

// The options that bring PCRE2 closest to a JavaScript RegExp without the unicode flag:
// \u hhhh escapes, "$" only at the very end, a back reference to an unset group matching
// the empty text, "[]" as the class that matches nothing. Non-UTF mode, so a code unit is
// a character and lone surrogates are ordinary characters; PCRE2_NEVER_UTF keeps a
// pattern from switching UTF on with (*UTF). PCRE2_UCP: see regex_service.h.
constexpr uint32_t kCompileOptions = PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY | PCRE2_MATCH_UNSET_BACKREF |
                                     PCRE2_ALLOW_EMPTY_CLASS | PCRE2_UCP | PCRE2_NEVER_UTF;

// Limits that end a runaway pattern such as "(a+)+$" on thirty 'a' and a 'b' as a failure
// instead of letting it run for minutes. PCRE2 counts its limits anew at every start
// position, so a text of many runs that each stay just under them ("aaaaaaaaaaaaaaaa-"
// repeated, against "(a+)+$") needs a limit per search as well: one second for one Test,
// Execute or Replace. The clock can only be read between calls of PCRE2, so a search
// goes through up to three engines, each one taken only when the one before gave up at
// its limit (from the start position where it did):
// 1. The JIT with at most 10,000 steps per start position: about 16 microseconds, so
//    even 32,767 start positions end within half a second without a clock. Nearly
//    every search ends here.
// 2. The JIT with 100,000 steps per start position, trying at most 2,048 start positions
//    per call (PCRE2_USE_OFFSET_LIMIT), so that a call ends within half a second and the
//    clock can be read in between. JIT code compiled with that option runs about a tenth
//    slower even when no limit is set, so engine 1 has its own compiled pattern without
//    it, and this one is JIT-compiled only when first needed.
// 3. The interpreter, whose verdict stands: 1,000,000 steps per start position (PCRE2's
//    default of 10,000,000 takes about 150 ms to reach; this one about 15 ms), 32 start
//    positions per call, a backtracking depth of 250,000 (a 32,767-unit text matched by
//    "(a|b)*" needs about 33,000) and 64 MiB of backtracking memory.
// The JIT counts fewer steps than the interpreter for the same work (about a half to a
// third on nested quantifiers), so a search that the interpreter would give up exhausts
// the JIT's lower limits first. So whether a pattern happens to be JIT-compiled (which
// depends on earlier calls) never changes a result, except where a search reaches its
// second. Both JIT engines use one stack that grows from 32 KiB to 1 MiB (the 32 KiB
// default is not enough for "(a|b)*" on 10,000 units).
struct Engine {
  bool jit;
  uint32_t match_limit;      // steps per start position
  std::size_t chunk;         // start positions per call; 0: no chunks, no clock
};
constexpr Engine kEngines[] = {
    {true, 10'000, 0},
    {true, 100'000, 2048},
    {false, 1'000'000, 32},
};
constexpr std::size_t kInterpreter = 2;
constexpr uint32_t kDepthLimit = 250'000;
constexpr uint32_t kHeapLimitKib = 64 * 1024;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 1024 * 1024;
constexpr auto kSearchTimeBudget = std::chrono::seconds(1);
// Search's code for a search that has used up its time.
constexpr int kTimeBudgetSpent = -10'000;

bool GaveUp(int rc) { return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT; }

// Distinct (pattern, ignore case) pairs kept per thread.
constexpr std::size_t kCacheSize = 16;

// PCRE2 10.42 rejects a null pointer even with length 0.
constexpr char16_t kEmptyText[1] = {0};

PCRE2_SPTR16 Units(std::u16string_view text) {
  return reinterpret_cast<PCRE2_SPTR16>(text.empty() ? kEmptyText : text.data());
}

std::u16string AsciiToText(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string Pcre2Message(int error_code) {
  PCRE2_UCHAR16 buffer[256];
  int length = pcre2_get_error_message(error_code, buffer, std::size(buffer));
  if (length < 0) return u"error " + AsciiToText(std::to_string(error_code));
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(length));
}

// The contexts of the calling thread: compile settings, the limits of each engine and
// the JIT stack. Created on first use, freed when the thread ends.
class ThreadContexts {
 public:
  ThreadContexts() : compile_(pcre2_compile_context_create(nullptr)) {
    if (compile_ != nullptr) pcre2_set_newline(compile_, PCRE2_NEWLINE_LF);  // "." excludes only "\n"
    jit_stack_ = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
    for (std::size_t i = 0; i < std::size(kEngines); ++i) {
      pcre2_match_context* context = match_[i] = pcre2_match_context_create(nullptr);
      if (context == nullptr) continue;
      pcre2_set_match_limit(context, kEngines[i].match_limit);
      pcre2_set_depth_limit(context, kDepthLimit);
      pcre2_set_heap_limit(context, kHeapLimitKib);
      if (kEngines[i].jit && jit_stack_ != nullptr) pcre2_jit_stack_assign(context, nullptr, jit_stack_);
    }
  }
  ~ThreadContexts() {
    for (pcre2_match_context* context : match_) pcre2_match_context_free(context);
    pcre2_jit_stack_free(jit_stack_);
    pcre2_compile_context_free(compile_);
  }
  ThreadContexts(const ThreadContexts&) = delete;
  ThreadContexts& operator=(const ThreadContexts&) = delete;

  bool usable() const {
    return compile_ != nullptr && std::all_of(std::begin(match_), std::end(match_), [](auto* c) { return c; });
  }
  pcre2_compile_context* compile() const { return compile_; }
  pcre2_match_context* match(std::size_t engine) const { return match_[engine]; }

 private:
  pcre2_compile_context* compile_;
  pcre2_match_context* match_[std::size(kEngines)] = {};
  pcre2_jit_stack* jit_stack_ = nullptr;
};

// What PCRE2 needs of each thread: the contexts, per thread since the JIT stack may only
// serve one thread; shared by the patterns the thread compiles, which may outlive this
// object at the thread's end. And the compiled patterns of the service, per thread since
// a pattern's match data is filled by its searches: most recently used first.
struct RegexThread {
  std::shared_ptr<ThreadContexts> contexts = std::make_shared<ThreadContexts>();
  std::vector<std::shared_ptr<CompiledRegex>> cache;
};

}  // namespace

struct CompiledRegex::Pcre2 {
  std::shared_ptr<ThreadContexts> contexts;
  pcre2_code* limited = nullptr;  // with PCRE2_USE_OFFSET_LIMIT: engines 2 and 3
  pcre2_code* quick = nullptr;    // without it, JIT-compiled: engine 1
  pcre2_match_context* quick_context = nullptr;  // engine 1's, once `quick` is JIT-compiled
  JitState limited_jit = JitState::kNotYet;
  pcre2_match_data* match_data = nullptr;
  ~Pcre2() {
    pcre2_match_data_free(match_data);
    pcre2_code_free(quick);
    pcre2_code_free(limited);
  }
};

CompiledRegex::~CompiledRegex() = default;

std::shared_ptr<CompiledRegex> CompiledRegex::Compile(std::u16string_view pattern, bool ignore_case) {
  std::shared_ptr<CompiledRegex> compiled(new CompiledRegex());
  compiled->pattern_ = pattern;
  compiled->ignore_case_ = ignore_case;
  compiled->status_ = compiled->CompileNow();
  return compiled;
}

void CompiledRegex::CompileInto(std::shared_ptr<CompiledRegex>& slot, std::u16string_view pattern,
                                bool ignore_case) {
  if (slot == nullptr || slot.use_count() != 1) {
    slot = Compile(pattern, ignore_case);
    return;
  }
  CompiledRegex& regex = *slot;
  regex.Clear();
  regex.pattern_.assign(pattern);
  regex.ignore_case_ = ignore_case;
  regex.status_ = regex.CompileNow();
}

bool CompiledRegex::LiteralInto(std::shared_ptr<CompiledRegex>& slot, std::u16string_view units, bool ignore_case) {
  // At most half the most units, so that the pattern, with a "\" before each unit at
  // most, is one that Compile would take as a literal too.
  if (units.empty() || units.size() > kMostLiteralUnits / 2 || (ignore_case && !FoldsAsPcre2(units))) return false;
  if (slot == nullptr || slot.use_count() != 1) {
    slot.reset(new CompiledRegex());
  } else if (slot->pattern_is_units_) {
    // A literal from here already: only its units change, and the ticket of its first
    // match, so that the old one's is never found for the new.
    ++slot->last_ticket_;
  } else {
    slot->Clear();
  }
  CompiledRegex& regex = *slot;
  // The pattern is written only if someone reads it (pattern()): the search needs none.
  // Its units are those of the literal, kept unfolded here where case is ignored.
  if (ignore_case) regex.pattern_.assign(units);
  regex.pattern_is_units_ = true;
  regex.ignore_case_ = ignore_case;
  regex.status_ = Ok();
  regex.literal_units_.assign(units);
  regex.BecomeLiteral();
  return true;
}

void CompiledRegex::EscapeLiteralPattern() const {
  // Every unit with a meaning of its own after a "\": all of them are punctuation, which
  // a "\" makes literal.
  const std::u16string_view units = ignore_case_ ? std::u16string_view(pattern_) : literal_units_;
  std::u16string pattern;
  pattern.reserve(2 * units.size());
  for (const char16_t unit : units) {
    if (!IsLiteralUnit(unit)) pattern.push_back(u'\\');
    pattern.push_back(unit);
  }
  pattern_.swap(pattern);
  pattern_is_units_ = false;
}

void CompiledRegex::Clear() {
  pattern_is_units_ = false;
  pcre2_.reset();
  ovector_ = nullptr;
  literal_ = false;
  caseless_literal_ = false;
  unit_runs_ = UnitRuns();
  unit_table_.reset();
  unit_table_repeats_ = false;
  group_count_ = 0;
  has_names_ = false;
  jit_state_ = JitState::kNotYet;
  units_scanned_ = 0;
  // A ticket of the old pattern's first match never finds one of the new.
  ++last_ticket_;
  first_match_text_.clear();
  first_match_.found = false;
  first_match_.groups.clear();
}

void CompiledRegex::BecomeLiteral() {
  literal_ = !ignore_case_;
  caseless_literal_ = ignore_case_;
  if (ignore_case_) FoldUnits(literal_units_);
  ovector_ = literal_groups_;
  jit_state_ = JitState::kNotNeeded;
}

Status CompiledRegex::CompileNow() {
  if (pattern_.size() <= kMostLiteralUnits && UnescapeLiteralPattern(pattern_, literal_units_) &&
      (!ignore_case_ || FoldsAsPcre2(literal_units_))) {
    // A literal is searched without PCRE2 (see Search), and PCRE2 compiles every literal
    // of this size, with no group and no name: compiling it would be all of the cost of a
    // criterion that changes from call to call (a column of find texts). With case
    // ignored, only where its folded units find exactly PCRE2's matches.
    BecomeLiteral();
    return Ok();
  }
  pcre2_ = std::make_unique<Pcre2>();
  pcre2_->contexts = ThreadState<RegexThread>().contexts;
  if (!pcre2_->contexts->usable()) {
    return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory for the regular-expression service");
  }
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  const uint32_t options = kCompileOptions | (ignore_case_ ? PCRE2_CASELESS : 0u);
  pcre2_->limited = pcre2_compile(Units(pattern_), pattern_.size(), options | PCRE2_USE_OFFSET_LIMIT, &error_code,
                                  &error_offset, pcre2_->contexts->compile());
  if (pcre2_->limited == nullptr) {
    return MakeFailure(FailureCode::kRegexError, u"Invalid regular expression: " + Pcre2Message(error_code) +
                                                     u" at offset " + AsciiToText(std::to_string(error_offset)));
  }
  pcre2_->match_data = pcre2_match_data_create_from_pattern(pcre2_->limited, nullptr);
  if (pcre2_->match_data == nullptr) {
    return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory for a regular expression");
  }
  ovector_ = pcre2_get_ovector_pointer(pcre2_->match_data);
  uint32_t name_count = 0;
  pcre2_pattern_info(pcre2_->limited, PCRE2_INFO_CAPTURECOUNT, &group_count_);
  pcre2_pattern_info(pcre2_->limited, PCRE2_INFO_NAMECOUNT, &name_count);
  has_names_ = name_count > 0;
  literal_ = !ignore_case_ && UnescapeLiteralPattern(pattern_, literal_units_);
  if (!ignore_case_ && !literal_) {
    unit_runs_ = UnitRuns::Of(pattern_);
    // The group that the pattern's parentheses make must be the only one PCRE2 counts.
    if (unit_runs_.count != 0 && group_count_ != (unit_runs_.grouped ? 1u : 0u)) unit_runs_ = UnitRuns();
  }
  if (!literal_ && unit_runs_.count == 0) {
    const bool repeats = IsRepeatedUnitClassPattern(pattern_);
    if ((repeats || IsUnitClassPattern(pattern_)) && CompiledAsUnitClass()) {
      unit_table_ = std::make_unique<UnitMembership>();
      unit_table_repeats_ = repeats;
    }
  }
  // A unit-class pattern calls PCRE2 only on single units, where the JIT does not pay.
  if (literal_ || unit_runs_.count != 0 || unit_table_ != nullptr) jit_state_ = JitState::kNotNeeded;
  return Ok();
}

bool CompiledRegex::CompiledAsUnitClass() const {
  // What the pattern's text shows, confirmed by what PCRE2 made of it: no group, never an
  // empty match, and "\n" as the only line break, so that "." reads no neighbour.
  uint32_t min_length = 0, match_empty = 1, newline = 0;
  pcre2_pattern_info(pcre2_->limited, PCRE2_INFO_MINLENGTH, &min_length);
  pcre2_pattern_info(pcre2_->limited, PCRE2_INFO_MATCHEMPTY, &match_empty);
  pcre2_pattern_info(pcre2_->limited, PCRE2_INFO_NEWLINE, &newline);
  return group_count_ == 0 && min_length == 1 && match_empty == 0 && newline == PCRE2_NEWLINE_LF;
}

UnitMembership::State CompiledRegex::LearnUnit(char16_t unit) {
  // The interpreter with the default limits: one atom against one unit takes a few steps.
  const int rc = pcre2_match(pcre2_->limited, reinterpret_cast<PCRE2_SPTR16>(&unit), 1, 0,
                             PCRE2_ANCHORED | PCRE2_NO_JIT, pcre2_->match_data, nullptr);
  UnitMembership::State state = rc > 0 && ovector_[1] == 1 ? UnitMembership::kIn : UnitMembership::kOut;
  // A failure other than no match is left for the match in place to report.
  if (IsMatchedInPlace(unit) || (rc < 0 && rc != PCRE2_ERROR_NOMATCH)) state = UnitMembership::kInPlace;
  unit_table_->Learn(unit, state);
  return state;
}

int CompiledRegex::MatchInPlace(std::u16string_view text, std::size_t at) {
  // No match context: a stale offset limit of the engines' contexts must not apply.
  const int rc = pcre2_match(pcre2_->limited, Units(text), text.size(), at, PCRE2_ANCHORED | PCRE2_NO_JIT,
                             pcre2_->match_data, nullptr);
  if (rc > 0) return 1;
  if (rc == PCRE2_ERROR_NOMATCH) return 0;
  return rc < 0 ? rc : PCRE2_ERROR_INTERNAL;
}

int CompiledRegex::RunFrom(std::u16string_view text, std::size_t at) {
  std::size_t end = at + 1;
  for (; end < text.size(); ++end) {
    UnitMembership::State state = unit_table_->Of(text[end]);
    if (state == UnitMembership::kUnknown) state = LearnUnit(text[end]);
    if (state == UnitMembership::kOut) break;
    if (state == UnitMembership::kInPlace) {
      const int found = MatchInPlace(text, at);
      return found == 0 ? PCRE2_ERROR_INTERNAL : found;  // the unit at `at` alone matches
    }
  }
  ovector_[0] = at;
  ovector_[1] = end;
  return 1;
}

int CompiledRegex::SearchUnitClassFrom(std::u16string_view text, std::size_t at) {
  UnitMembership::State state = unit_table_->Of(text[at]);
  for (;;) {
    if (state == UnitMembership::kUnknown) state = LearnUnit(text[at]);
    if (state == UnitMembership::kIn) {
      if (unit_table_repeats_) return RunFrom(text, at);
      ovector_[0] = at;
      ovector_[1] = at + 1;
      return 1;
    }
    if (state == UnitMembership::kInPlace) {
      if (const int found = MatchInPlace(text, at); found != 0) return found;
    }
    at = unit_table_->FirstNotOut(text, at + 1, state);
    if (at == std::u16string_view::npos) return 0;
  }
}

std::shared_ptr<CompiledRegex> CompiledRegex::Cached(std::u16string_view pattern, bool ignore_case) {
  // A hit moves to the front, a miss pushes out the last.
  std::vector<std::shared_ptr<CompiledRegex>>& cache = ThreadState<RegexThread>().cache;
  auto hit = std::find_if(cache.begin(), cache.end(), [&](const std::shared_ptr<CompiledRegex>& entry) {
    return entry->ignore_case_ == ignore_case && entry->pattern() == pattern;
  });
  if (hit == cache.end()) {
    if (cache.size() < kCacheSize) {
      cache.insert(cache.begin(), Compile(pattern, ignore_case));
    } else {
      // The last one gives way, compiled into where nothing else holds it: a column of
      // cells that each bring their own pattern costs no allocation a call.
      std::rotate(cache.begin(), cache.end() - 1, cache.end());
      CompileInto(cache.front(), pattern, ignore_case);
    }
  } else if (hit != cache.begin()) {
    std::rotate(cache.begin(), hit, hit + 1);
  }
  return cache.front();
}

void CompiledRegex::JitCompileNow() {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  const uint32_t options = kCompileOptions | (ignore_case_ ? PCRE2_CASELESS : 0u);
  pcre2_->quick = pcre2_compile(Units(pattern_), pattern_.size(), options, &error_code, &error_offset,
                                pcre2_->contexts->compile());
  jit_state_ = pcre2_->quick != nullptr && pcre2_jit_compile(pcre2_->quick, PCRE2_JIT_COMPLETE) == 0
                   ? JitState::kCompiled
                   : JitState::kFailed;
  if (jit_state_ == JitState::kCompiled) pcre2_->quick_context = pcre2_->contexts->match(0);
}

Status CompiledRegex::ScanRefused(std::u16string_view text) const {
  if (!status_.ok()) return status_;
  static_assert(kMaxScanLength == static_cast<std::size_t>(std::numeric_limits<int32_t>::max()));
  if (text.size() > kMaxScanLength) return InvalidArgument(u"The text is too long for the regular-expression service");
  return Ok();
}

int CompiledRegex::SearchPcre2(std::u16string_view text, std::size_t start, Budget& budget) {
  Pcre2& pcre2 = *pcre2_;
  // Engine 1 is called here directly: nearly every search ends in it.
  int rc = pcre2.quick_context != nullptr ? pcre2_jit_match(pcre2.quick, Units(text), text.size(), start, 0,
                                                            pcre2.match_data, pcre2.quick_context)
                                          : PCRE2_ERROR_MATCHLIMIT;
  if (GaveUp(rc)) {
    for (std::size_t engine = pcre2.quick_context != nullptr ? 1 : kInterpreter;
         engine < std::size(kEngines) && GaveUp(rc); ++engine) {
      rc = SearchWith(engine, text, start, budget);
    }
  }
  if (rc > 0) return 1;
  if (rc == PCRE2_ERROR_NOMATCH) return 0;
  return rc < 0 ? rc : PCRE2_ERROR_INTERNAL;  // 0, a too small match data, cannot happen
}

Status CompiledRegex::CollectMatches(std::u16string_view text, bool all, Budget& budget,
                                     std::vector<RegexMatch>& into) {
  if (literal_ && all) {
    // A literal's matches are never empty, so the next search starts where one ends.
    const auto length = static_cast<int32_t>(literal_units_.size());
    ForEachLiteral(text, literal_units_, [&](std::size_t at) { into.push_back({static_cast<int32_t>(at), length}); });
    return Ok();
  }
  if (all && TableServes()) {
    const int rc = ForEachUnitMatch(text, 0, [&](std::size_t at, std::size_t end) {
      into.push_back({static_cast<int32_t>(at), static_cast<int32_t>(end - at)});
      return true;
    });
    return rc < 0 ? SearchFailure(rc) : Ok();
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    const int found = Search(text, start, budget);
    if (found < 0) return SearchFailure(found);
    if (found == 0) break;
    into.push_back(MatchOf(groups()));
    if (!all) break;
    start = NextStart(start, groups());
  }
  return Ok();
}

Outcome<std::size_t> CompiledRegex::CountMatches(std::u16string_view text, Budget& budget) {
  // A literal's matches are never empty, so each search goes on at the end of the last
  // match, as NextStart would; those of a literal of one unit are its units.
  if (literal_ && literal_units_.size() == 1) return CountUnit(text, literal_units_[0]);
  std::size_t count = 0;
  if (literal_) {
    ForEachLiteral(text, literal_units_, [&count](std::size_t) { ++count; });
    return count;
  }
  if (TableServes()) {
    const int rc = ForEachUnitMatch(text, 0, [&count](std::size_t, std::size_t) {
      ++count;
      return true;
    });
    if (rc < 0) return SearchFailure(rc);
    return count;
  }
  LV_TRY(Scan(text, 0, true, budget, [&count](std::span<const std::size_t>) { return static_cast<bool>(++count); }));
  return count;
}

// One engine's search from `start`; when the engine gives up, `start` is where the chunk
// it gave up in began (no match starts before it).
int CompiledRegex::SearchWith(std::size_t engine, std::u16string_view text, std::size_t& start, Budget& budget) {
  using Clock = std::chrono::steady_clock;
  const Engine& settings = kEngines[engine];
  pcre2_match_context* context = pcre2_->contexts->match(engine);
  if (settings.jit && pcre2_->limited_jit == JitState::kNotYet) {
    pcre2_->limited_jit =
        pcre2_jit_compile(pcre2_->limited, PCRE2_JIT_COMPLETE) == 0 ? JitState::kCompiled : JitState::kFailed;
  }
  if (settings.jit && pcre2_->limited_jit == JitState::kFailed) return PCRE2_ERROR_MATCHLIMIT;  // next engine
  for (;;) {
    const bool chunked = settings.chunk > 0 && text.size() - start > settings.chunk;
    const std::size_t last_start = chunked ? start + settings.chunk : text.size();
    if (settings.chunk > 0) pcre2_set_offset_limit(context, chunked ? last_start : PCRE2_UNSET);
    if (chunked && !budget.started_) {
      budget.started_ = true;
      budget.start_ = Clock::now();
    }
    const int rc = settings.jit ? pcre2_jit_match(pcre2_->limited, Units(text), text.size(), start, 0,
                                                  pcre2_->match_data, context)
                                : pcre2_match(pcre2_->limited, Units(text), text.size(), start, PCRE2_NO_JIT,
                                              pcre2_->match_data, context);
    if (settings.chunk > 0 && budget.started_) {
      budget.positions_ += (rc > 0 ? ovector_[0] : last_start) - start + 1;
      if (budget.positions_ >= settings.chunk) {
        budget.positions_ = 0;
        if (Clock::now() - budget.start_ > kSearchTimeBudget) return kTimeBudgetSpent;
      }
    }
    if (rc != PCRE2_ERROR_NOMATCH || !chunked) return rc;
    start = last_start + 1;
  }
}

Failure CompiledRegex::SearchFailure(int code) {
  switch (code) {
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_JIT_STACKLIMIT:
      return MakeFailure(FailureCode::kBudgetExceeded,
                         u"The regular expression needs too much backtracking on this text (" + Pcre2Message(code) +
                             u")");
    case kTimeBudgetSpent:
      return MakeFailure(FailureCode::kBudgetExceeded,
                         u"The regular expression takes too long on this text (more than a second)");
    case PCRE2_ERROR_NOMEMORY:
      return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory while matching a regular expression");
    default:
      return MakeFailure(FailureCode::kRegexError, u"The regular expression failed: " + Pcre2Message(code));
  }
}

uint32_t CompiledRegex::GroupNumber(std::u16string_view name) const {
  if (pcre2_ == nullptr || pcre2_->limited == nullptr) return 0;  // a literal names no group
  std::u16string terminated(name);
  int number = pcre2_substring_number_from_name(pcre2_->limited, Units(terminated));
  return number > 0 ? static_cast<uint32_t>(number) : 0;
}

Outcome<bool> CompiledRegex::KeepFirstMatch(std::u16string_view text, Budget& budget) {
  LV_ASSIGN(bool found, Find(text, 0, budget));
  first_match_.found = found;
  if (found) first_match_.groups.assign(groups().begin(), groups().end());
  first_match_text_.assign(text);
  ++last_ticket_;
  return found;
}

const CompiledRegex::FirstMatch* CompiledRegex::FirstMatchOf(uint64_t ticket, std::u16string_view text) const {
  if (ticket == 0 || ticket != last_ticket_ || text.size() != first_match_text_.size()) return nullptr;
  // memcmp, because char_traits<char16_t>::compare goes unit by unit.
  if (!text.empty() && std::memcmp(text.data(), first_match_text_.data(), text.size() * sizeof(char16_t)) != 0) {
    return nullptr;
  }
  return &first_match_;
}

}  // namespace lorvane::platform
