// A literal found with letter case ignored, without PCRE2, where that is provably what
// PCRE2 finds.
//
// PCRE2's caseless matching (with the engine's Unicode options, a code unit a character)
// lets a unit match every unit of its case set. For the units below 0x80 those sets are
// small and fixed: a letter and its other case, and for k and s also KELVIN SIGN U+212A
// and LATIN SMALL LETTER LONG S U+017F; every other unit only itself. So a literal of
// units below 0x80 matches where the text's units, each folded by FoldAsciiCase, equal
// the literal's folded units: no other unit of the text folds to one below 0x80. (A
// test checks those sets against PCRE2's own over every unit.) A literal with a unit of
// 0x80 or above is left to PCRE2, whose case sets there are many and irregular.
//
//   FoldsAsPcre2(u"Smith")                      // true
//   FoldsAsPcre2(u"\u00c5sa")                   // false: PCRE2 compiles it
//   FoldUnits(literal)                          // u"SoN" becomes u"son"
//   FindCaselessLiteral(u"JOHNSON", 0, u"son")  // 4
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/plain_pattern.h"

namespace lorvane::platform {

// The unit below 0x80 whose case set holds `unit`, lower case for a letter; every other
// unit unchanged.
inline char16_t FoldAsciiCase(char16_t unit) {
  if (static_cast<unsigned>(unit) - u'A' < 26u) return static_cast<char16_t>(unit + (u'a' - u'A'));
  if (unit == u'\u212a') return u'k';  // KELVIN SIGN
  if (unit == u'\u017f') return u's';  // LATIN SMALL LETTER LONG S
  return unit;
}

// Whether the units of a literal (UnescapeLiteralPattern's) are found by
// FindCaselessLiteral with case ignored exactly where PCRE2 finds them: all below 0x80.
// The units or-ed together, a loop the compiler turns into vector code.
inline bool FoldsAsPcre2(std::u16string_view literal) {
  unsigned all = 0;
  for (const char16_t unit : literal) all |= unit;
  return all < 0x80;
}

// The units of a literal that FoldsAsPcre2 takes, folded as FindCaselessLiteral takes
// them: as FoldAsciiCase, written without branches for units below 0x80 so that it too
// becomes vector code (a criterion that changes every row is folded on every call).
inline void FoldUnits(std::u16string& literal) {
  for (char16_t& unit : literal)
    unit = static_cast<char16_t>(unit | (static_cast<unsigned>(unit - u'A') < 26u) << 5);
}

// The first offset at or after `start` where `folded` (from FoldUnits, not empty)
// stands in `text` with case ignored, or npos. Unit by unit: the cells searched this
// way are short, and each unit costs a compare and a fold.
inline std::size_t FindCaselessLiteral(std::u16string_view text, std::size_t start, std::u16string_view folded) {
  const std::size_t length = folded.size();
  if (start > text.size() || text.size() - start < length) return std::u16string_view::npos;
  const std::size_t last = text.size() - length;  // the last offset where it could start
  const char16_t* const units = text.data();
  const char16_t first = folded[0];
  for (std::size_t at = start; at <= last; ++at) {
    if (FoldAsciiCase(units[at]) != first) continue;
    std::size_t k = 1;
    while (k < length && FoldAsciiCase(units[at + k]) == folded[k]) ++k;
    if (k == length) return at;
  }
  return std::u16string_view::npos;
}

}  // namespace lorvane::platform
