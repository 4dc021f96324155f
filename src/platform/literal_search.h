// The search of a pattern that is nothing but literal code units: where the regular-
// expression engine would find it, found without it.
//
// A criterion without wildcards (a word, a code, a single space as a separator) becomes
// such a pattern, and the criteria functions run it over every cell of a column; each
// call of the engine costs about as much as scanning a short cell. Here the starts whose
// first two units match are looked for sixteen at a time (SSE2, which every x86-64
// processor has) and each candidate compared in full, which gives the same leftmost
// occurrence.
//
//   IsLiteralPattern(u"needle")   // true
//   IsLiteralPattern(u"a.c")      // false: '.' means any unit
//   FindLiteral(u"a needle", 0, u"needle")   // 2
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lorvane::platform {

// Whether the pattern, compiled without extended syntax, matches exactly its own units:
// it holds none of the units that have a meaning of their own.
inline bool IsLiteralPattern(std::u16string_view pattern) {
  if (pattern.empty()) return false;
  for (const char16_t unit : pattern) {
    switch (unit) {
      case u'\\': case u'^': case u'$': case u'.': case u'|': case u'?': case u'*':
      case u'+': case u'(': case u')': case u'[': case u']': case u'{': case u'}':
        return false;
      default:
        break;
    }
  }
  return true;
}

// The first offset at or after `start` where `literal` (not empty) stands in `text`, or
// npos.
inline std::size_t FindLiteral(std::u16string_view text, std::size_t start, std::u16string_view literal) {
  const std::size_t length = literal.size();
  if (start > text.size() || text.size() - start < length) return std::u16string_view::npos;
  const std::size_t last = text.size() - length;  // the last offset where it could start
  const char16_t first = literal[0];
  const char16_t* units = text.data();
  // The rest of a candidate whose first unit (and second, when the blocks tested it) is
  // known to match; compared in place, as the literals are short.
  const auto matches_at = [&](std::size_t at) {
    for (std::size_t k = 1; k < length; ++k)
      if (units[at + k] != literal[k]) return false;
    return true;
  };
  std::size_t at = start;
#if defined(__SSE2__)
  // Eight starts at a time: those whose unit equals the first unit of the literal and,
  // for literals of two units or more, whose next unit equals its second (the block one
  // unit further on lies within the text, as a start leaves room for the literal).
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(first));
  const __m128i wanted_next = _mm_set1_epi16(static_cast<short>(length > 1 ? literal[1] : first));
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
      if (matches_at(candidate)) return candidate;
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
#endif
  for (; at <= last; ++at)
    if (units[at] == first && matches_at(at)) return at;
  return std::u16string_view::npos;
}

}  // namespace lorvane::platform
