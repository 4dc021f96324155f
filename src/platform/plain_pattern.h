// Patterns that need no regular-expression engine, and their search: where the engine
// would find them, found without it.
//
// The criteria functions run one pattern over every cell of a column, and one call of the
// engine costs about as much as scanning a short cell. Two kinds of pattern are common
// and plain enough to find directly, with the same matches:
//  - literal units: a criterion without wildcards (a word, a code, a single space). The
//    starts whose first two units match are looked for sixteen at a time (SSE2, which
//    every x86-64 processor has) and each candidate compared in full;
//  - runs of one of a few units, as in lvGETWORD's separator "( {1,}|\t{1,})": the first
//    unit of the set, then as many more of that same unit as follow (the alternatives
//    name distinct units, so at most one of them can match at a place, and it takes all
//    of its run).
//
//   IsLiteralPattern(u"needle")   // true
//   IsLiteralPattern(u"a.c")      // false: '.' means any unit
//   FindLiteral(u"a needle", 0, u"needle")   // 2
//   UnitRuns::Of(u"( {1,}|\t{1,})")          // units ' ' and '\t', in a group
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/same_units.h"

namespace lorvane::platform {

#if defined(__SSE2__)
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
#if defined(__SSE2__)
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

#if defined(__SSE2__)
// FindLiteral's search of the starts from `at` to `last`, sixteen or more of them, in
// blocks of eight: the starts whose unit equals the first unit of the literal and, for
// literals of two units or more, whose next unit equals its second (the block one unit
// further on lies within the text, as a start leaves room for the literal). Out of line,
// so that the search of a short cell keeps to a few registers.
[[gnu::noinline]] inline std::size_t FindLiteralInBlocks(const char16_t* units, std::size_t at, std::size_t last,
                                                         std::u16string_view literal) {
  const std::size_t length = literal.size();
  const __m128i wanted = EveryLane(literal[0]);
  const __m128i wanted_next = EveryLane(length > 1 ? literal[1] : literal[0]);
  const auto hits_at = [&](std::size_t from) {
    const __m128i hits = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from)), wanted);
    if (length == 1) return hits;
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from + 1));
    return _mm_and_si128(hits, _mm_cmpeq_epi16(next, wanted_next));
  };
  // Candidates by their mask (two bits per start that qualifies), from `from` on.
  const auto first_of = [&](std::size_t from, uint32_t mask) -> std::size_t {
    for (; mask != 0; mask &= mask - 1, mask &= mask - 1) {
      const std::size_t candidate = from + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
      if (SameUnits(units + candidate, literal.data(), length)) return candidate;
    }
    return std::u16string_view::npos;
  };
  // Sixteen starts a round while there is room, tested together; then eight.
  for (; at + 16 <= last + 1; at += 16) {
    const __m128i low = hits_at(at), high = hits_at(at + 8);
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) == 0) [[likely]] continue;
    const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(low)) |
                      static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
    if (const std::size_t found = first_of(at, mask); found != std::u16string_view::npos) return found;
  }
  for (; at + 8 <= last + 1; at += 8) {
    const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(hits_at(at)));
    if (const std::size_t found = first_of(at, mask); found != std::u16string_view::npos) return found;
  }
  // The last starts, fewer than eight: the block that ends at the last start (there are
  // sixteen starts or more), with the starts before `at` (already tested) shifted out of
  // its mask.
  if (at > last) return std::u16string_view::npos;
  const std::size_t from = last + 1 - 8;
  const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(hits_at(from))) >> (2 * (at - from));
  return first_of(at, mask);
}
#endif

// The first offset at or after `start` where `literal` (not empty) stands in `text`, or
// npos.
inline std::size_t FindLiteral(std::u16string_view text, std::size_t start, std::u16string_view literal) {
  const std::size_t length = literal.size();
  if (start > text.size() || text.size() - start < length) return std::u16string_view::npos;
  const std::size_t last = text.size() - length;  // the last offset where it could start
  const char16_t* const units = text.data();
#if defined(__SSE2__)
  // Blocks pay from sixteen starts on; fewer are tested one by one.
  if (last - start >= 15) return FindLiteralInBlocks(units, start, last, literal);
#endif
  const char16_t first = literal[0];
  for (std::size_t at = start; at <= last; ++at)
    if (units[at] == first && SameUnits(units + at, literal.data(), length)) return at;
  return std::u16string_view::npos;
}

}  // namespace lorvane::platform
