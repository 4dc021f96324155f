// Whether two runs of UTF-16 units are the same, for the short runs that criteria and
// literal patterns are: compared as 64-bit words (the last one overlapping the one
// before) instead of unit by unit or through a call of memcmp, which for a word of six
// units costs more than the comparison itself.
//
//   SameUnits(u"needle", u"needle", 6)   // true
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lorvane::platform {

namespace same_units_detail {

// Inline, as are the platform's other hot helpers (CompiledRegex::Search, FindLiteral):
// without them a single criteria call took up to a fifth longer (alternated runs of
// bench/criteria_cases.sh, medians).
template <class Word>
[[gnu::always_inline]] inline bool SameWord(const char16_t* a, const char16_t* b) {
  Word x, y;
  std::memcpy(&x, a, sizeof(Word));
  std::memcpy(&y, b, sizeof(Word));
  return x == y;
}

}  // namespace same_units_detail

[[gnu::always_inline]] inline bool SameUnits(const char16_t* a, const char16_t* b, std::size_t length) {
  using same_units_detail::SameWord;
  if (length >= 4) {
    if (length > 32) return std::memcmp(a, b, length * sizeof(char16_t)) == 0;
    for (std::size_t k = 0; k + 4 < length; k += 4)
      if (!SameWord<uint64_t>(a + k, b + k)) return false;
    return SameWord<uint64_t>(a + length - 4, b + length - 4);
  }
  if (length >= 2) return SameWord<uint32_t>(a, b) && SameWord<uint32_t>(a + length - 2, b + length - 2);
  return length == 0 || *a == *b;
}

[[gnu::always_inline]] inline bool SameUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || SameUnits(a.data(), b.data(), a.size()));
}

}  // namespace lorvane::platform
