// Patterns that need no regular-expression engine, and their search: where the engine
// would find them, found without it.
//
// The criteria functions run one pattern over every cell of a column, and one call of the
// engine costs about as much as scanning a short cell. Two kinds of pattern are common
// and plain enough to find directly, with the same matches:
//  - literal units, some perhaps escaped: a criterion without wildcards (a word, a code,
//    a single space, "S.A."). The
//    starts whose first two units match are looked for sixteen at a time (SSE2, which
//    every x86-64 processor has) and each candidate compared in full;
//  - runs of one of a few units, as in lvGETWORD's separator "( {1,}|\t{1,})": the first
//    unit of the set, then as many more of that same unit as follow (the alternatives
//    name distinct units, so at most one of them can match at a place, and it takes all
//    of its run).
//
//   IsLiteralPattern(u"needle")   // true
//   IsLiteralPattern(u"a.c")      // false: '.' means any unit
//   UnescapeLiteralPattern(u"a\\.c", units)   // true, units == u"a.c"
//   FindLiteral(u"a needle", 0, u"needle")   // 2
//   ForEachLiteral(u"aaaaa", u"aa", on_match)   // on_match(0), on_match(2): all, in one pass
//   UnitRuns::Of(u"( {1,}|\t{1,})")          // units ' ' and '\t', in a group
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "component/values/instruction_sets.h"
#include "platform/same_units.h"

#if LORVANE_SSE2
#include <emmintrin.h>
#endif

namespace lorvane::platform {

#if LORVANE_SSE2
// A unit in each of the eight lanes. Moved into the vector from a general register as a
// 32-bit pair: _mm_set1_epi16 is compiled here into a 16-bit store and a 32-bit load of
// the same place, which the processor cannot forward and so waits for.
inline __m128i EveryLane(char16_t unit) {
  const uint32_t pair = static_cast<uint32_t>(unit) * 0x10001u;
  return _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>(pair)), 0);
}
#endif

// Whether a unit stands for itself in a pattern compiled without extended syntax.
inline bool IsLiteralUnit(char16_t unit) {
  switch (unit) {
    case u'\\': case u'^': case u'$': case u'.': case u'|': case u'?': case u'*':
    case u'+': case u'(': case u')': case u'[': case u']': case u'{': case u'}':
      return false;
    default:
      return true;
  }
}

// Whether the pattern matches exactly its own units: it holds none that have a meaning
// of their own.
inline bool IsLiteralPattern(std::u16string_view pattern) {
  if (pattern.empty()) return false;
  for (const char16_t unit : pattern)
    if (!IsLiteralUnit(unit)) return false;
  return true;
}

// The units that a pattern of literal units and escaped metacharacters ("\." for ".")
// matches, into `units` (its buffer reused): what a criterion with "." or "$" becomes.
// False when the pattern is anything else, or empty (`units` then holds no meaning).
inline bool UnescapeLiteralPattern(std::u16string_view pattern, std::u16string& units) {
  // Written through a pointer into room for every unit of the pattern: a push_back a unit
  // would check the room each time.
  units.resize(pattern.size());
  char16_t* out = units.data();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t unit = pattern[i];
    if (unit == u'\\') {
      // A backslash before a metacharacter (all of them punctuation) makes it literal.
      if (i + 1 == pattern.size() || IsLiteralUnit(pattern[i + 1])) return false;
      *out++ = pattern[++i];
    } else if (IsLiteralUnit(unit)) {
      *out++ = unit;
    } else {
      return false;
    }
  }
  units.resize(static_cast<std::size_t>(out - units.data()));
  return !units.empty();
}

// A pattern of alternatives that each repeat one literal unit once or more ("a{1,}" or
// "a+"), the units all different, perhaps in one capturing group: "( {1,}|\t{1,})".
struct UnitRuns {
  static constexpr std::size_t kMostUnits = 4;
  char16_t units[kMostUnits] = {};
  std::size_t count = 0;  // 0: the pattern is not of this kind
  bool grouped = false;   // the whole pattern is group 1

  static UnitRuns Of(std::u16string_view pattern) {
    UnitRuns runs;
    if (pattern.size() >= 2 && pattern.front() == u'(' && pattern.back() == u')') {
      pattern = pattern.substr(1, pattern.size() - 2);
      runs.grouped = true;
    }
    for (;;) {
      if (pattern.empty() || !IsLiteralUnit(pattern[0]) || runs.count == kMostUnits) return {};
      const char16_t unit = pattern[0];
      for (std::size_t k = 0; k < runs.count; ++k)
        if (runs.units[k] == unit) return {};
      std::size_t repeat = 0;
      if (pattern.substr(1, 4) == u"{1,}") {
        repeat = 4;
      } else if (pattern.substr(1, 1) == u"+") {
        repeat = 1;
      } else {
        return {};
      }
      runs.units[runs.count++] = unit;
      pattern.remove_prefix(1 + repeat);
      if (pattern.empty()) {
        // The places after the last unit repeat the first, so that a search can test all
        // of them, without a loop over the count.
        for (std::size_t k = runs.count; k < kMostUnits; ++k) runs.units[k] = runs.units[0];
        return runs;
      }
      if (pattern[0] != u'|') return {};
      pattern.remove_prefix(1);
    }
  }

  bool Holds(char16_t unit) const {
    for (std::size_t k = 0; k < count; ++k)
      if (units[k] == unit) return true;
    return false;
  }

  // The first run at or after `start`: its offset, and its end into `end`; npos when
  // there is none.
  std::size_t Find(std::u16string_view text, std::size_t start, std::size_t& end) const {
    const char16_t* data = text.data();
    const std::size_t size = text.size();
    std::size_t at = start;
#if LORVANE_SSE2
    static_assert(kMostUnits == 4);
    const __m128i wanted0 = EveryLane(units[0]);
    const __m128i wanted1 = EveryLane(units[1]);
    const __m128i wanted2 = EveryLane(units[2]);
    const __m128i wanted3 = EveryLane(units[3]);
    for (; at + 8 <= size; at += 8) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const __m128i hits =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, wanted0), _mm_cmpeq_epi16(block, wanted1)),
                       _mm_or_si128(_mm_cmpeq_epi16(block, wanted2), _mm_cmpeq_epi16(block, wanted3)));
      if (const int mask = _mm_movemask_epi8(hits); mask != 0) {
        at += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
        return RunFrom(text, at, end);
      }
    }
#endif
    for (; at < size; ++at)
      if (Holds(data[at])) return RunFrom(text, at, end);
    return std::u16string_view::npos;
  }

 private:
  static std::size_t RunFrom(std::u16string_view text, std::size_t at, std::size_t& end) {
    end = at + 1;
    while (end < text.size() && text[end] == text[at]) ++end;
    return at;
  }
};

#if LORVANE_SSE2
// Tests eight starts of a literal at a time: those whose unit equals the first unit of
// the literal and, for literals of two units or more, whose next unit equals its second
// (the block one unit further on lies within the text, as a start leaves room for the
// literal); then each such candidate in full.
class LiteralBlocks {
 public:
  LiteralBlocks(const char16_t* units, std::u16string_view literal)
      : units_(units), literal_(literal), wanted_(EveryLane(literal[0])),
        wanted_next_(EveryLane(literal.size() > 1 ? literal[1] : literal[0])) {}

  // The candidates among the eight starts from `from`, two bits each.
  __m128i HitsAt(std::size_t from) const {
    const __m128i hits = _mm_cmpeq_epi16(Load(from), wanted_);
    if (literal_.size() == 1) return hits;
    return _mm_and_si128(hits, _mm_cmpeq_epi16(Load(from + 1), wanted_next_));
  }
  static uint32_t Mask(__m128i hits) { return static_cast<uint32_t>(_mm_movemask_epi8(hits)); }
  // The first candidate of a mask of the starts from `from` where the literal stands.
  std::size_t FirstOf(std::size_t from, uint32_t mask) const {
    for (; mask != 0; mask &= mask - 1, mask &= mask - 1) {
      const std::size_t candidate = from + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
      if (SameUnits(units_ + candidate, literal_.data(), literal_.size())) return candidate;
    }
    return std::u16string_view::npos;
  }
  // The starts from `at` to `last`, eight or more of them but fewer than sixteen: the
  // block from `at` and the block that ends at `last`, without the starts that the first
  // one tested.
  std::size_t FindInTwoBlocks(std::size_t at, std::size_t last) const {
    if (const std::size_t found = FirstOf(at, Mask(HitsAt(at))); found != std::u16string_view::npos) return found;
    const std::size_t from = last + 1 - 8;
    return FirstOf(at + 8, Mask(HitsAt(from)) >> (2 * (at + 8 - from)));
  }

 private:
  __m128i Load(std::size_t from) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units_ + from)); }

  const char16_t* units_;
  std::u16string_view literal_;
  __m128i wanted_, wanted_next_;
};

// FindLiteral's search of the starts from `at` to `last`, sixteen or more of them. Out of
// line, so that the search of a short cell keeps to a few registers.
[[gnu::noinline]] inline std::size_t FindLiteralInBlocks(const char16_t* units, std::size_t at, std::size_t last,
                                                         std::u16string_view literal) {
  const LiteralBlocks blocks(units, literal);
  // Sixteen starts a round while there is room, tested together.
  for (; at + 16 <= last + 1; at += 16) {
    const __m128i low = blocks.HitsAt(at), high = blocks.HitsAt(at + 8);
    // Laid out as the loop's own path: without it a long text's search takes a fifth longer.
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) == 0) [[likely]] continue;
    const uint32_t mask = LiteralBlocks::Mask(low) | LiteralBlocks::Mask(high) << 16;
    if (const std::size_t found = blocks.FirstOf(at, mask); found != std::u16string_view::npos) return found;
  }
  if (at > last) return std::u16string_view::npos;
  if (last - at < 8) {
    // Fewer than eight left: the block that ends at the last start (there were sixteen
    // starts or more), without the starts already tested.
    const std::size_t from = last + 1 - 8;
    return blocks.FirstOf(at, LiteralBlocks::Mask(blocks.HitsAt(from)) >> (2 * (at - from)));
  }
  return blocks.FindInTwoBlocks(at, last);
}
#endif

// The number of places where `unit` stands in `text`: the count of the matches of a
// literal of that one unit, which never overlap. Eight units at a time, each hit lane
// masked to 1 and summed by _mm_sad_epu8 into two 64-bit counts, which cannot overflow;
// the last units by the block that ends the text, its lanes already counted masked to 0.
inline std::size_t CountUnit(std::u16string_view text, char16_t unit) {
  const char16_t* const data = text.data();
  const std::size_t size = text.size();
  std::size_t count = 0;
#if LORVANE_SSE2
  if (size >= 8) {
    const auto block = [&](std::size_t from) {
      return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)), EveryLane(unit));
    };
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8)
      sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(block(at), _mm_set1_epi16(1)), zero));
    if (at < size) {
      // Lane k of the last block is counted when k >= 8 - left: kept[left + k] is 1.
      static constexpr uint16_t kept[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
      const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + (size - at)));
      sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(block(size - 8), lanes), zero));
    }
    return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (std::size_t at = 0; at < size; ++at) count += data[at] == unit;
  return count;
}

// The first offset at or after `start` where `literal` (not empty) stands in `text`, or
// npos.
[[gnu::always_inline]] inline std::size_t FindLiteral(std::u16string_view text, std::size_t start,
                                                 std::u16string_view literal) {
  const std::size_t length = literal.size();
  if (start > text.size() || text.size() - start < length) return std::u16string_view::npos;
  const std::size_t last = text.size() - length;  // the last offset where it could start
  const char16_t* const units = text.data();
#if LORVANE_SSE2
  // Blocks of eight pay from eight starts on; fewer are tested one by one.
  if (last - start >= 15) return FindLiteralInBlocks(units, start, last, literal);
  if (last - start >= 7) return LiteralBlocks(units, literal).FindInTwoBlocks(start, last);
#endif
  for (std::size_t at = start; at <= last; ++at)
    if (units[at] == literal[0] && SameUnits(units + at, literal.data(), length)) return at;
  return std::u16string_view::npos;
}

// ForEachLiteral's scan, compiled apart for a literal of one unit, whose every candidate
// is an occurrence (and none overlap), so that its scan compares nothing again.
template <bool kOneUnit, class OnMatch>
inline void ForEachLiteralOf(std::u16string_view text, std::u16string_view literal, OnMatch& on_match) {
  const std::size_t length = literal.size();
  if (text.size() < length) return;
  const std::size_t last = text.size() - length;  // the last offset where it could start
  const char16_t* const units = text.data();
  std::size_t next = 0;  // the first start that overlaps no occurrence found
  // The helpers inline: called out of line, they keep the scan's state in memory.
  const auto take = [&](std::size_t at) __attribute__((always_inline)) {
    if (!kOneUnit && (at < next || !SameUnits(units + at, literal.data(), length))) return;
    on_match(at);
    next = at + length;
  };
#if LORVANE_SSE2
  if (last >= 7) {
    const LiteralBlocks blocks(units, literal);
    // The candidates among the eight starts from `from` and the eight of `high`, one bit
    // a start (the lanes packed to bytes, where FindLiteral's masks have two bits a start).
    const auto starts = [&](std::size_t from, __m128i high) __attribute__((always_inline)) {
      return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(blocks.HitsAt(from), high)));
    };
    const auto take_all = [&](std::size_t from, uint32_t mask) __attribute__((always_inline)) {
      for (; mask != 0; mask &= mask - 1) take(from + static_cast<std::size_t>(__builtin_ctz(mask)));
    };
    const __m128i none = _mm_setzero_si128();
    std::size_t at = 0;
    for (; at + 15 <= last; at += 16)
      if (const uint32_t mask = starts(at, blocks.HitsAt(at + 8)); mask != 0) take_all(at, mask);
    if (at + 7 <= last) {
      take_all(at, starts(at, none));
      at += 8;
    }
    // Fewer than eight starts left: the block that ends at the last start, without the
    // starts already tested.
    if (at <= last) take_all(at, starts(last - 7, none) >> (at - (last - 7)));
    return;
  }
#endif
  for (std::size_t at = 0; at <= last; ++at)
    if (units[at] == literal[0]) take(at);
}

// Calls on_match(offset) for every place where `literal` (not empty) stands in `text`,
// leftmost first and never overlapping: the offsets of FindLiteral from 0 and then from
// the end of each one found. One pass over the blocks of starts, each candidate taken
// only past the last occurrence, instead of a search set up anew after every occurrence,
// which on a short cell costs more than the scan itself.
template <class OnMatch>
inline void ForEachLiteral(std::u16string_view text, std::u16string_view literal, OnMatch&& on_match) {
  if (literal.size() == 1) {
    ForEachLiteralOf<true>(text, literal, on_match);
  } else {
    ForEachLiteralOf<false>(text, literal, on_match);
  }
}

}  // namespace lorvane::platform
