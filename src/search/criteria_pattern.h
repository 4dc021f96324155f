// The criteria language and its translation into a regular-expression pattern.
//
// A criterion is the service's pattern dialect with five characters redefined: "*" is any
// characters (as few as possible), "?" any one character, and ".", "$" and "+" stand for
// themselves. Everything else (groups, "|", brackets, braces, "^", backslash sequences)
// keeps its regular-expression meaning.
//
//   TranslateCriterion(u"a*c")                    // u"a.*?c"
//   TranslateCriterion(u"$1.5")                   // u"\\$1\\.5"
//   BuildSearchPattern(u"a", u"b", u"c")          // u"a(?=b)(?!c)"
//   LiteralOfCriterion(u"S.A.", buffer)           // u"S.A."
//   LiteralOfCriterion(u"a\\*", buffer)          // u"a*": an escaped wildcard
//   LiteralOfCriterion(u"a*c", buffer)            // nullopt: "*" is a wildcard
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lorvane {

// The pattern fragment of one criterion. A "*" or "?" right after the user's own "\"
// stays as written (a literal "*" or "?"); a "\" before ".", "$" or "+" gets a second one
// after it, since those three are always escaped, whatever precedes them.
std::u16string TranslateCriterion(std::u16string_view criterion);

// The find criterion, followed by a positive lookahead for find_before_text and a
// negative one for find_not_before_text, each only when that text is not empty.
std::u16string BuildSearchPattern(std::u16string_view find_text, std::u16string_view find_before_text,
                                  std::u16string_view find_not_before_text);
// The same, into `pattern` (its old content replaced, its buffer reused).
void BuildSearchPattern(std::u16string_view find_text, std::u16string_view find_before_text,
                        std::u16string_view find_not_before_text, std::u16string& pattern);

// The longest criterion that LiteralOfCriterion takes: its pattern is at most twice as
// long, within the literals that a compiled pattern searches without PCRE2.
inline constexpr std::size_t kMostLiteralCriterionUnits = 2048;

// The units that the criterion's pattern (TranslateCriterion's) matches, when that
// pattern is a plain literal: what UnescapeLiteralPattern gives for it, found in one pass
// over the criterion without building the pattern, so that a criterion that changes on
// every call costs no translation where a literal search serves it. The criterion itself
// where it holds no unit with a meaning (the common case), else the units written into
// `buffer` (its room reused). nullopt for an empty criterion, for one longer than
// kMostLiteralCriterionUnits, and wherever the pattern is anything but a literal.
std::optional<std::u16string_view> LiteralOfCriterion(std::u16string_view criterion, std::u16string& buffer);

}  // namespace lorvane
