// Patterns that match one code unit of a set, or a run of them, and the table of that set.
//
// ".", "[aeiou]", "[^0-9]", "\d", "\s", "\w", a single unit with letter case ignored, and
// the "." that a criterion's "?" becomes: each match is one unit, and whether a unit
// matches depends on that unit alone, never on its neighbours. So the matches of such a
// pattern are the units of the text that belong to its set, found by a scan of the text
// against a table instead of a call of PCRE2 per match (a name has a dozen of them). The
// same atom repeated greedily ("[0-9]+", "\w{1,}") matches every run of such units: from
// a unit of the set to the first unit after it that is not one.
//
// The set is not worked out from the pattern's syntax: that would re-implement PCRE2's
// classes, letter case and Unicode properties, and differ from them somewhere. PCRE2
// itself decides each unit, the compiled pattern matched against that one unit, anchored,
// the first time the unit is met; the table keeps the verdict. A pattern so costs one call
// of PCRE2 per distinct unit it meets. Units where a verdict on the unit alone might not
// be the verdict in a text (surrogates, which a pair could join into one character, and
// the line-break units, next to which "." and friends might read differently) are never
// kept: they are matched by PCRE2 at their place in the text each time.
//
// Which patterns are taken is told strictly from their text (IsUnitClassPattern): one
// atom, with no anchor, lookaround, quantifier, alternation, group or back reference, and
// only escapes that stand for one unit or a fixed class of units; or that atom followed by
// "+" or "{1,}" alone (IsRepeatedUnitClassPattern). CompiledRegex checks what PCRE2
// compiled as well (see compiled_regex.cpp).
//
//   IsUnitClassPattern(u"[aeiou]")           // true
//   IsUnitClassPattern(u"[a-z]+")            // false: a quantifier
//   IsRepeatedUnitClassPattern(u"[a-z]+")    // true
//   IsRepeatedUnitClassPattern(u"[a-z]+?")   // false: lazy
//   UnitMembership members;          // every unit unknown
//   members.Learn(u'a', UnitMembership::kIn);
//   members.FirstNotOut(text, 0, state);   // the first unit that is a member or not known yet
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace lorvane::platform {

// Whether the pattern is one atom that matches exactly one code unit of a fixed set: ".",
// a literal unit (perhaps escaped), an escape class (\d \D \s \S \w \W \h \H \v \V) or a
// bracket class of literal units, ranges and those escapes, perhaps negated.
bool IsUnitClassPattern(std::u16string_view pattern);
// Whether the pattern is such an atom followed by "+" or "{1,}" and nothing else: greedy,
// neither lazy nor possessive.
bool IsRepeatedUnitClassPattern(std::u16string_view pattern);

// Whether a unit's verdict is never kept in the table: a surrogate or a line-break unit.
inline bool IsMatchedInPlace(char16_t unit) {
  return (unit >= 0x0a && unit <= 0x0d) || unit == 0x85 || unit == 0x2028 || unit == 0x2029 ||
         (unit >= 0xd800 && unit <= 0xdfff);
}

// The verdicts learnt so far, one a distinct code unit: those below 0x100 in the object,
// the others in pages of 256 units made when a unit of the page is first learnt (so a
// pattern that only meets Latin-1 text holds 256 bytes, and no unit costs more than its
// page).
class UnitMembership {
 public:
  enum State : uint8_t {
    kUnknown = 0,  // not met yet: PCRE2 decides it
    kOut = 1,      // never matches
    kIn = 2,       // always matches, alone
    kInPlace = 3,  // matched by PCRE2 at its place in the text (IsMatchedInPlace)
  };

  State Of(char16_t unit) const {
    if (unit < kPageSize) return static_cast<State>(low_[unit]);
    if (pages_ == nullptr) return kUnknown;
    const Page* page = pages_[unit / kPageSize].get();
    return page == nullptr ? kUnknown : static_cast<State>((*page)[unit % kPageSize]);
  }
  void Learn(char16_t unit, State state) {
    if (unit < kPageSize) {
      low_[unit] = state;
      return;
    }
    if (pages_ == nullptr) pages_ = std::make_unique<std::unique_ptr<Page>[]>(kPages);
    std::unique_ptr<Page>& page = pages_[unit / kPageSize];
    if (page == nullptr) page = std::make_unique<Page>();  // value-initialised: all kUnknown
    (*page)[unit % kPageSize] = state;
  }

  // The first offset at or after `start` whose unit is not known to stay out, with its
  // state in `state`; npos when there is none.
  [[gnu::always_inline]] std::size_t FirstNotOut(std::u16string_view text, std::size_t start, State& state) const {
    const char16_t* const data = text.data();
    for (std::size_t at = start; at < text.size(); ++at)
      if ((state = Of(data[at])) != kOut) return at;
    return std::u16string_view::npos;
  }

 private:
  static constexpr std::size_t kPageSize = 256;
  static constexpr std::size_t kPages = 0x10000 / kPageSize;
  using Page = std::array<uint8_t, kPageSize>;
  uint8_t low_[kPageSize] = {};
  std::unique_ptr<std::unique_ptr<Page>[]> pages_;  // kPages of them once a unit above 0xff is learnt
};

}  // namespace lorvane::platform
