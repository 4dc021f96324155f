// What the built-in host's FIND, SEARCH (of a find text without wildcards), REPLACE and
// SUBSTITUTE answer for reversed texts (the answer of REPLACE and SUBSTITUTE reversed
// back), and lvMIDR's cut of a reversed text, worked out on the texts as they are.
//
// The right-to-left functions reverse their texts, hand them to the host and turn its
// answer back. When the host is the built-in one, its answer is known without either
// reversal: an occurrence at offset p of the reversed find text in the reversed text is
// one that ends n - p units into the text itself, so "the first at or after p" is "the
// last that ends at or before n - p", and a scan from the left of the reversed text is a
// scan from the right of the text. A column of cells then costs no reversal, no host
// call and, for REPLACE and SUBSTITUTE, no allocation a row (the result is written into
// storage the caller keeps).
//
// Each function gives false (or nullopt) exactly where the host's call fails: a position
// or count that does not read or is out of range, a text not found (FIND), a result too
// long. The positions are read as the host reads them (SpreadsheetWholeNumber).
//
//   FindFromTheRight(u"b", u"abcabc", Missing)        // 2: the last "b" ends 2 from the right
//   SubstituteFromTheRightInto(u"aaa", u"aa", u"X", Missing, starts, out)   // out == u"aX"
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "component/values/worksheet_value.h"

namespace lorvane {

// FunctionContext::host() as the built-in host, whose answers these functions give;
// nullptr for any other host.
namespace platform {
class BuiltinHost;
class SpreadsheetHost;
}  // namespace platform
platform::BuiltinHost* AsBuiltinHost(platform::SpreadsheetHost& host);

// FIND(reversed find, reversed within, start_num): the position counted from the right.
std::optional<std::size_t> FindFromTheRight(std::u16string_view find, std::u16string_view within,
                                            const WorksheetValue& start_num);
// SEARCH's, for a find text without wildcards ("?", "*", "~"): FIND's with each unit
// upper-cased by the user's locale, as SEARCH compares them (unit by unit, so that the
// reversal upper-cased is the upper-cased reversal).
std::optional<std::size_t> SearchLiteralFromTheRight(std::u16string_view find, std::u16string_view within,
                                                     const WorksheetValue& start_num);

// REPLACE(reversed old, start_num, num_chars, reversed new), reversed back, into `out`.
bool ReplaceFromTheRightInto(std::u16string_view old, const WorksheetValue& start_num,
                             const WorksheetValue& num_chars, std::u16string_view replacement, std::u16string& out);

// SUBSTITUTE(reversed text, reversed old, reversed new, instance_num), reversed back, into
// `out`. `starts` is scratch storage for the occurrences' offsets, kept by the caller.
bool SubstituteFromTheRightInto(std::u16string_view text, std::u16string_view old, std::u16string_view replacement,
                                const WorksheetValue& instance_num, std::vector<std::size_t>& starts,
                                std::u16string& out);

// MID(reversed text, start, count), reversed back, into `out`: lvMIDR's cut of the text;
// false where MidText fails (a start below 1, a negative count).
bool MidFromTheRightInto(std::u16string_view text, int64_t start, std::optional<int64_t> count, std::u16string& out);

}  // namespace lorvane
