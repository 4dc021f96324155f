// A literal found with letter case ignored, without PCRE2, where that is provably what
// PCRE2 finds.
//
// PCRE2's caseless matching (with the engine's Unicode options, a code unit a character)
// lets a unit match every unit of its case set. For the units below 0x100 but a few,
// those sets are small and fixed: a letter and its other case (A-Z and a-z, and the
// accented Latin letters U+00C0 to U+00DE, but for U+00D7, and those 0x20 above them),
// for k and s also KELVIN SIGN U+212A and LATIN SMALL LETTER LONG S U+017F, every other
// unit only itself. The few left out have other units in their sets: MICRO SIGN U+00B5
// (Greek mu), the A with ring U+00C5 and U+00E5 (ANGSTROM SIGN), sharp s U+00DF (its
// capital U+1E9E) and y with diaeresis U+00FF (its capital U+0178). So a literal of the
// units taken matches where the text's units, each folded by FoldCase, equal the
// literal's folded units: no other unit of the text folds to one of them. (A test checks
// those sets against PCRE2's own over every unit.) A literal with any other unit is left
// to PCRE2, whose case sets there are many and irregular.
//
//   FoldsAsPcre2(u"J\u00f6nsson")              // true
//   FoldsAsPcre2(u"\u00c5sa")                  // false: PCRE2 compiles it
//   FoldUnits(literal)                          // u"SoN" becomes u"son"
//   FindCaselessLiteral(u"JOHNSON", 0, u"son")  // 4
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "component/values/instruction_sets.h"

#include "platform/plain_pattern.h"

namespace lorvane::platform {

// Whether `unit` is an upper-case letter that FoldCase folds 0x20 up: A-Z, or U+00C0 to
// U+00DE but U+00D7 (the multiplication sign).
inline bool FoldsUp(char16_t unit) {
  return static_cast<unsigned>(unit - u'A') < 26u || (static_cast<unsigned>(unit - 0xC0u) < 0x1Fu && unit != 0xD7);
}

// The unit whose case set holds `unit` among the units that FoldsAsPcre2 takes, lower
// case for a letter; every other unit unchanged.
inline char16_t FoldCase(char16_t unit) {
  if (FoldsUp(unit)) return static_cast<char16_t>(unit + 0x20);
  if (unit == u'\u212a') return u'k';  // KELVIN SIGN
  if (unit == u'\u017f') return u's';  // LATIN SMALL LETTER LONG S
  return unit;
}

// Whether a literal's unit is one whose case set FoldCase knows: below 0x100, but for
// MICRO SIGN, the A with ring, sharp s and y with diaeresis.
inline bool TakenCaseless(char16_t unit) {
  return unit < 0xFF && unit != 0xB5 && unit != 0xC5 && unit != 0xDF && unit != 0xE5;
}

// Whether the units of a literal (UnescapeLiteralPattern's) are found by
// FindCaselessLiteral with case ignored exactly where PCRE2 finds them: all of them
// TakenCaseless. Eight at a time where there are that many, the last few with the block
// that ends the literal (a criterion that changes every row is tested on every call).
inline bool FoldsAsPcre2(std::u16string_view literal) {
  const char16_t* const units = literal.data();
  const std::size_t size = literal.size();
#if LORVANE_SSE2
  if (size >= 8) {
    const auto refused = [units](std::size_t from) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from));
      const auto is = [&block](char16_t unit) { return _mm_cmpeq_epi16(block, EveryLane(unit)); };
      // 0xFF and above: what is left of the unit less 0xFE, saturated, is not 0.
      const __m128i high = _mm_xor_si128(_mm_cmpeq_epi16(_mm_subs_epu16(block, EveryLane(0xFE)), _mm_setzero_si128()),
                                         _mm_set1_epi16(-1));
      const __m128i odd = _mm_or_si128(_mm_or_si128(is(0xB5), is(0xC5)), _mm_or_si128(is(0xDF), is(0xE5)));
      return _mm_movemask_epi8(_mm_or_si128(high, odd)) != 0;
    };
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8)
      if (refused(at)) return false;
    return at == size || !refused(size - 8);
  }
#endif
  for (std::size_t at = 0; at < size; ++at)
    if (!TakenCaseless(units[at])) return false;
  return true;
}

// The units of a literal that FoldsAsPcre2 takes, folded as FindCaselessLiteral takes
// them: as FoldCase does (KELVIN SIGN and LONG S are not among them); eight at a time
// where there are that many, the last few with the block that ends the literal (folding
// a unit twice changes nothing).
inline void FoldUnits(std::u16string& literal) {
  char16_t* const units = literal.data();
  const std::size_t size = literal.size();
#if LORVANE_SSE2
  if (size >= 8) {
    const auto fold_block = [units](std::size_t from) {
      __m128i* const place = reinterpret_cast<__m128i*>(units + from);
      const __m128i block = _mm_loadu_si128(place);
      // A unit is in [first, first + count) when its distance from first, taken unsigned,
      // saturates to 0 less count - 1.
      const auto in_range = [&block](char16_t first, char16_t count) {
        const __m128i distance = _mm_sub_epi16(block, EveryLane(first));
        return _mm_cmpeq_epi16(_mm_subs_epu16(distance, EveryLane(static_cast<char16_t>(count - 1))),
                               _mm_setzero_si128());
      };
      const __m128i latin = _mm_andnot_si128(_mm_cmpeq_epi16(block, EveryLane(0xD7)), in_range(0xC0, 0x1F));
      const __m128i up = _mm_or_si128(in_range(u'A', 26), latin);
      _mm_storeu_si128(place, _mm_or_si128(block, _mm_and_si128(up, EveryLane(0x20))));
    };
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) fold_block(at);
    if (at < size) fold_block(size - 8);
    return;
  }
#endif
  for (std::size_t at = 0; at < size; ++at)
    if (FoldsUp(units[at])) units[at] = static_cast<char16_t>(units[at] + 0x20);
}

// The units that fold to `folded` (a folded unit that FoldsAsPcre2 takes): itself, its
// upper case, and KELVIN SIGN or LONG S; a unit repeated where there are fewer than three.
struct CaseForms {
  char16_t units[3];
  explicit CaseForms(char16_t folded)
      : units{folded, FoldsUp(static_cast<char16_t>(folded - 0x20)) ? static_cast<char16_t>(folded - 0x20) : folded,
              folded == u'k' ? u'\u212a' : folded == u's' ? u'\u017f' : folded} {}
};

// Whether the text's units from `at` fold to the `folded` units.
inline bool SameFolded(const char16_t* units, std::u16string_view folded) {
  for (std::size_t k = 0; k < folded.size(); ++k)
    if (FoldCase(units[k]) != folded[k]) return false;
  return true;
}

#if LORVANE_SSE2
// The lanes of a block of eight units that may hold one of the case forms of a folded
// unit: those equal to it once bit 0x20 is set (when the folded unit has it: a lower-case
// letter and its upper case, and some units that the full comparison then turns down),
// and those equal to its third form. Two compares a block rather than three.
class CaseFormLanes {
 public:
  explicit CaseFormLanes(char16_t folded)
      : case_bit_(EveryLane(folded & 0x20)), folded_(EveryLane(folded)), third_(EveryLane(CaseForms(folded).units[2])) {}
  __m128i Of(const char16_t* from) const {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    return _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(block, case_bit_), folded_), _mm_cmpeq_epi16(block, third_));
  }

 private:
  __m128i case_bit_, folded_, third_;
};

// FindCaselessLiteral's search of the starts from `at` to `last`, eight or more of them:
// eight starts at a time whose unit folds to the first unit and, for literals of two
// units or more, whose next unit folds to the second (the block one unit further on lies
// within the text, as a start leaves room for the literal); then each such candidate in
// full; the last few starts one by one. Out of line, as FindLiteral's.
[[gnu::noinline]] inline std::size_t FindCaselessInBlocks(const char16_t* units, std::size_t at, std::size_t last,
                                                          std::u16string_view folded) {
  const CaseFormLanes first(folded[0]), second(folded.size() > 1 ? folded[1] : folded[0]);
  const auto hits_at = [&](std::size_t from) __attribute__((always_inline)) {
    const __m128i hits = first.Of(units + from);
    return folded.size() > 1 ? _mm_and_si128(hits, second.Of(units + from + 1)) : hits;
  };
  // The first candidate of a mask of the starts from `from`, two bits a start, that
  // stands in full.
  const auto first_of = [&](std::size_t from, uint32_t mask) __attribute__((always_inline)) {
    for (; mask != 0; mask &= mask - 1, mask &= mask - 1) {
      const std::size_t candidate = from + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
      if (SameFolded(units + candidate, folded)) return candidate;
    }
    return std::u16string_view::npos;
  };
  // Sixteen starts a round while there is room, tested together, as FindLiteral does.
  for (; at + 16 <= last + 1; at += 16) {
    const __m128i low = hits_at(at), high = hits_at(at + 8);
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) == 0) [[likely]] continue;
    const uint32_t mask =
        static_cast<uint32_t>(_mm_movemask_epi8(low)) | static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
    if (const std::size_t found = first_of(at, mask); found != std::u16string_view::npos) return found;
  }
  for (; at + 8 <= last + 1; at += 8)
    if (const std::size_t found = first_of(at, static_cast<uint32_t>(_mm_movemask_epi8(hits_at(at))));
        found != std::u16string_view::npos)
      return found;
  for (; at <= last; ++at)
    if (SameFolded(units + at, folded)) return at;
  return std::u16string_view::npos;
}
#endif

// The first offset at or after `start` where `folded` (from FoldUnits, not empty)
// stands in `text` with case ignored, or npos.
inline std::size_t FindCaselessLiteral(std::u16string_view text, std::size_t start, std::u16string_view folded) {
  const std::size_t length = folded.size();
  if (start > text.size() || text.size() - start < length) return std::u16string_view::npos;
  const std::size_t last = text.size() - length;  // the last offset where it could start
  const char16_t* const units = text.data();
#if LORVANE_SSE2
  // Blocks of eight pay from eight starts on; fewer are tested one by one.
  if (last - start >= 7) return FindCaselessInBlocks(units, start, last, folded);
#endif
  for (std::size_t at = start; at <= last; ++at)
    if (SameFolded(units + at, folded)) return at;
  return std::u16string_view::npos;
}

}  // namespace lorvane::platform
