// The 21 results of search mode, computed from the occurrence table.
//
// An occurrence k has its 0-based offset FI(k), its length LEN(k) and its end E(k) in
// the working text w. Its region starts at FI(k) + rpo and is LEN(k) + rlo long.
//
//   1  Number  start of the first region, FI(1) + 1 + rpo
//   2  Number  its start counted from the other end, L - FI(1) - LEN(1) - rpo - rlo + 1
//   3  Text    the first region
//   4  Number  its length (0 when negative)
//   5  Text    the text before it          6  Text  the text after it
//   7  Text    5 followed by 3             8  Text  3 followed by 6
//   9  Number  the number of occurrences
//  10  Number  the non-empty pieces of list 18
//  11-14       lists of 1, 2, 3 and 4 for every occurrence (numbers as number text)
//  15  Number  the sum of the positive region lengths
//  16, 17      lists of the text before and after each region (gaps between occurrences)
//  18          the pieces between the occurrences, n + 1 of them
//  19, 20      lists of 16 + 13 and 13 + 17
//  21  Boolean TRUE
//
// Every text piece is guarded: a start before the text or a negative length gives ""
// instead of a failure. Texts are turned back (reversed) when the search ran on the
// reversed text, so that they read as in the given text; numbers never are. A list of m
// elements is an m by m Array holding element k in row k of column 1 and in column k of
// row 1 (ArrayValue::CrossList, whose memory grows with m).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "platform/regex_service.h"

namespace lorvane {

struct OccurrenceTable {
  std::u16string_view text;                       // w
  std::span<const platform::RegexMatch> matches;  // at least one
  bool turn_back = false;
  double position_offset = 0;  // rpo
  double length_offset = 0;    // rlo
};

// Whether a return type (1 to 21) reads each offset; only those are converted, so an
// offset that is not a number fails only the results that use it. The types that do not
// are bits of a mask, tested in one step.
constexpr uint32_t ReturnTypes(std::initializer_list<int> types) {
  uint32_t bits = 0;
  for (const int type : types) bits |= 1u << type;
  return bits;
}
inline constexpr uint32_t kTypesWithoutPositionOffset = ReturnTypes({4, 9, 14, 15, 21});
inline constexpr uint32_t kTypesWithoutLengthOffset = ReturnTypes({1, 5, 9, 11, 16, 21});
inline bool UsesPositionOffset(int return_type) { return !(kTypesWithoutPositionOffset >> return_type & 1); }
inline bool UsesLengthOffset(int return_type) { return !(kTypesWithoutLengthOffset >> return_type & 1); }
// Whether a return type needs every occurrence, or the first one is enough.
inline bool NeedsEveryOccurrence(int return_type) { return return_type >= 9 && return_type <= 20; }

// The results other than 1, 9 and 21.
Outcome<WorksheetValue> BuiltSearchResult(int return_type, const OccurrenceTable& table);

// The result of return type 1 to 21. The position of the first occurrence, the count and
// TRUE take a few instructions, and a call on a short cell little more, so they are
// computed here, inline; the rest by BuiltSearchResult.
[[gnu::always_inline]] inline Outcome<WorksheetValue> SearchResult(int return_type, const OccurrenceTable& table) {
  switch (return_type) {
    // In this order of the sums, as the other positions are computed, which is exact
    // while they are whole numbers under 2^53.
    case 1: return WorksheetValue::Number(static_cast<double>(table.matches[0].first_index) + 1 + table.position_offset);
    case 9: return WorksheetValue::Number(static_cast<double>(table.matches.size()));
    case 21: return WorksheetValue::Boolean(true);
    default: return BuiltSearchResult(return_type, table);
  }
}

}  // namespace lorvane
