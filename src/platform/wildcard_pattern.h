// The find text of a spreadsheet's SEARCH: "?" stands for any one character, "*" for any
// run of characters (none included), and "~" takes the character after it literally
// ("~?", "~*", "~~"; a "~" at the very end is a literal "~").
//
//   WildcardPattern pattern = WildcardPattern::Compile(u"a*c", /*ignore_case=*/false);
//   pattern.FindFirst(u"xxabbbc", 0);   // 2: the match "abbbc" starts at offset 2
//
// Matching never backtracks: the pattern is split at its stars into segments, and a
// match starting at a given place exists exactly when each later segment occurs after
// the one before it, so the leftmost occurrence of each segment in turn decides. The only
// place a match can start is the first occurrence of the first segment (a later start
// leaves less text for the same chain). The work is bounded by the text length times the
// pattern length, whatever the stars.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "component/values/instruction_sets.h"

#if LORVANE_SSE2
#include <emmintrin.h>
#endif

namespace lorvane::platform {

// Whether a find text holds a "?", "*" or "~": without any it matches its own units alone.
// A find text taken from each row is tested once a row: eight units at a time, the last
// eight overlapping the block before, and a shorter text one by one (three comparisons
// a unit, as the compiler laid them out, cost 155 instructions a row on the benchmark's
// ten-unit texts; this, about 30).
inline bool HasWildcards(std::u16string_view find_text) {
  const char16_t* const units = find_text.data();
  const std::size_t size = find_text.size();
#if LORVANE_SSE2
  if (size >= 8) {
    const __m128i question = _mm_set1_epi16(u'?'), star = _mm_set1_epi16(u'*'), tilde = _mm_set1_epi16(u'~');
    const auto any_at = [&](std::size_t at) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
      const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, question), _mm_cmpeq_epi16(block, star)),
                                        _mm_cmpeq_epi16(block, tilde));
      return _mm_movemask_epi8(hits) != 0;
    };
    for (std::size_t at = 0; at + 8 < size; at += 8)
      if (any_at(at)) return true;
    return any_at(size - 8);
  }
#endif
  for (std::size_t at = 0; at < size; ++at) {
    const char16_t unit = units[at];
    if (unit == u'?' || unit == u'*' || unit == u'~') return true;
  }
  return false;
}

class WildcardPattern {
 public:
  // With ignore_case, literal characters are upper-cased by the user's locale; the text
  // searched must then be upper-cased the same way (UpperText).
  static WildcardPattern Compile(std::u16string_view pattern, bool ignore_case);

  // The first offset p, not before `from`, at which the pattern matches the start of
  // text[p..]; npos when there is none. An empty pattern matches at `from` itself.
  std::size_t FindFirst(std::u16string_view text, std::size_t from) const;

  static constexpr std::size_t npos = std::u16string_view::npos;

 private:
  // The characters between two stars; `any` marks the places of a "?", and is empty
  // when the segment has none.
  struct Segment {
    std::u16string units;
    std::vector<bool> any;
  };
  static std::size_t FindSegment(const Segment& segment, std::u16string_view text, std::size_t from);

  std::vector<Segment> segments_;  // one more than the number of stars
};

}  // namespace lorvane::platform
