// RegexService: a JavaScript-style regular expression over UTF-16 code units.
//
// One object serves one call: set IgnoreCase, Global and Pattern, then Test, and Execute
// or Replace. Positions and lengths count UTF-16 code units; FirstIndex is 0-based.
//
//   RegexService regex;
//   regex.SetIgnoreCase(false);
//   regex.SetPattern(u"a.c");
//   regex.SetGlobal(true);
//   auto found = regex.Test(text);          // a pattern it cannot use fails here
//   auto matches = regex.Execute(text);     // leftmost first, never overlapping
//   auto changed = regex.Replace(text, u"[$&]");
//
// Replacement tokens are JavaScript's: $1 to $99, $&, $`, $', $$ (and $<name> when the
// pattern names groups); see regex_replacement.h. After an empty match the search goes on
// one code unit further, as JavaScript does: ".*?" over "abc" gives four empty matches,
// and replacing them with "-" gives "-a-b-c-".
//
// Failures (FailureCode):
// - kRegexError: the pattern cannot be compiled; the description holds PCRE2's message
//   and the offset in the pattern. Test reports it first; Execute and Replace report it
//   too when called without Test.
// - kBudgetExceeded: matching ran into its backtracking limits, as a runaway pattern such
//   as "(a+)+$" does on "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab" (in about 15 ms), or one Test,
//   Execute or Replace has spent a second (limits: compiled_regex.cpp).
//
// Engine: PCRE2's 16-bit library in non-UTF mode, so every code unit is a character and
// lone surrogates are matched like any other unit; a surrogate pair is two characters, as
// in JavaScript without the unicode flag. The syntax is PCRE2's with JavaScript's \uhhhh,
// "$" only at the end of the text, back references to unset groups matching "", and "[]"
// matching nothing.
//
// Letter case and character classes (PCRE2_UCP is on): IgnoreCase folds every letter by
// Unicode's simple case rules, so "é" matches "É", "σ" matches "Σ" and "ς", "ü" matches
// "Ü", which users of a worksheet in any language expect of a case-insensitive search
// and which JavaScript also does. The price is that \d, \w, \b and the POSIX classes are
// Unicode-aware too: \d matches other scripts' digits, \w and \b see letters of every
// script as word characters (JavaScript: ASCII only), and IgnoreCase also folds the
// Kelvin sign with "k" and long "ſ" with "s" (JavaScript does not). \s matches Unicode's
// spaces, as JavaScript's does, except U+FEFF.

// Other known differences from JavaScript: "." excludes only "\n", as VBScript's RegExp
// documents (JavaScript's also excludes "\r", U+2028 and U+2029); PCRE2-only syntax such as
// \Q...\E, \A, \Z, \G, \K, \p{..}, possessive quantifiers, (?i) and other inline options,
// (*VERB)s, recursion and POSIX classes inside brackets is accepted; \8, \k, \c1 and
// "[\w-z]" read differently; captures inside a repeated group are not reset on the next
// repetition ("(?:(a)|b)+" on "ab" leaves $1 = "a").
//
// Speed: compiled patterns are kept per thread (see compiled_regex.h) and JIT-compiled
// once they have scanned enough text; Test keeps the first match so that Execute or
// Replace on the same text does not search for it again. None of this changes a result.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "component/values/failure.h"

namespace lorvane::platform {

class CompiledRegex;

struct RegexMatch {
  int32_t first_index = 0;  // 0-based offset in code units
  int32_t length = 0;       // in code units
};

class RegexService {
 public:
  RegexService();
  // A service whose Pattern and IgnoreCase are those of a pattern compiled already.
  explicit RegexService(std::shared_ptr<CompiledRegex> compiled);
  ~RegexService();
  // One object belongs to one call.
  RegexService(const RegexService&) = delete;
  RegexService& operator=(const RegexService&) = delete;

  void SetIgnoreCase(bool ignore_case);
  void SetGlobal(bool global);
  void SetPattern(std::u16string_view pattern);

  // Whether the pattern matches anywhere. Fails when the pattern cannot be compiled or
  // when matching runs into its limits.
  Outcome<bool> Test(std::u16string_view text);
  // The matches, leftmost first: all of them when Global, else the first only.
  Outcome<std::vector<RegexMatch>> Execute(std::u16string_view text);
  // Calls on_match with each match that Execute would list, leftmost first, until it
  // returns false: for callers that need only the first few matches of a long text, or
  // no list of them.
  Status ForEachMatch(std::u16string_view text, const std::function<bool(const RegexMatch&)>& on_match);
  // The text with the first match (or every match, when Global) replaced.
  Outcome<std::u16string> Replace(std::u16string_view text, std::u16string_view replacement);

 private:
  // The compiled pattern for the current Pattern and IgnoreCase.
  CompiledRegex& Regex();
  Status Prepare(std::u16string_view text);
  template <class OnMatch>
  Status Scan(std::u16string_view text, OnMatch&& on_match);  // Prepare first

  bool ignore_case_ = false;
  bool global_ = false;
  std::shared_ptr<CompiledRegex> regex_;  // empty until the pattern is first needed
  uint64_t first_match_ticket_ = 0;       // of the first match that Test kept, 0 for none
};

// The match whose offsets a search left in `groups` (CompiledRegex::groups()).
inline RegexMatch MatchOf(std::span<const std::size_t> groups) {
  const std::size_t length = groups[1] > groups[0] ? groups[1] - groups[0] : 0;
  return {static_cast<int32_t>(groups[0]), static_cast<int32_t>(length)};
}

// The matched text of a match in the text it was found in.
inline std::u16string_view MatchValue(std::u16string_view text, const RegexMatch& match) {
  return text.substr(static_cast<std::size_t>(match.first_index), static_cast<std::size_t>(match.length));
}

}  // namespace lorvane::platform
