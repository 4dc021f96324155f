// Copies a run of UTF-16 units, for the short pieces that a replacement or a list of
// pieces is built from: as 64-bit or 32-bit words (the last one overlapping the one
// before), inline, instead of a call of memcpy, which for a piece of a few units costs
// more than the copy itself. Longer runs still go to memcpy.
//
//   char16_t* end = CopyUnits(u"needle", 6, out);   // out holds "needle", end = out + 6
//
// The two runs must not overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lorvane {

namespace copy_units_detail {

template <class Word>
[[gnu::always_inline]] inline void CopyWord(const char16_t* from, char16_t* to) {
  Word word;
  std::memcpy(&word, from, sizeof(Word));
  std::memcpy(to, &word, sizeof(Word));
}

}  // namespace copy_units_detail

// Copies `length` units from `from` to `to` and gives the end of the copy.
[[gnu::always_inline]] inline char16_t* CopyUnits(const char16_t* from, std::size_t length, char16_t* to) {
  using copy_units_detail::CopyWord;
  if (length >= 4) {
    if (length > 16) {
      std::memcpy(to, from, length * sizeof(char16_t));
    } else {
      for (std::size_t k = 0; k + 4 < length; k += 4) CopyWord<uint64_t>(from + k, to + k);
      CopyWord<uint64_t>(from + length - 4, to + length - 4);
    }
  } else if (length >= 2) {
    CopyWord<uint32_t>(from, to);
    CopyWord<uint32_t>(from + length - 2, to + length - 2);
  } else if (length == 1) {
    *to = *from;
  }
  return to + length;
}

}  // namespace lorvane
