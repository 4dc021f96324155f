#include "platform/unit_class_pattern.h"

#include "platform/plain_pattern.h"

namespace lorvane::platform {

namespace {

// Escaped punctuation stands for itself, in a class and outside one.
bool IsAsciiPunctuation(char16_t unit) {
  return (unit >= 0x21 && unit <= 0x2f) || (unit >= 0x3a && unit <= 0x40) || (unit >= 0x5b && unit <= 0x60) ||
         (unit >= 0x7b && unit <= 0x7e);
}

// Whether "\" followed by `unit` stands for one unit or a fixed class of units, alike in a
// bracket class and outside one. Left out, among others: \b (a boundary outside a class,
// backspace in one), \B, \A, \z, \Z, \G, \K (positions), \R and \X (more than one unit),
// \N, \p and \P (read on), \x, \u, \o, \c and digits (a number or a back reference
// follows), \Q and \E (quoting).
bool IsOneUnitEscape(char16_t unit) {
  switch (unit) {
    case u'd': case u'D': case u's': case u'S': case u'w': case u'W':
    case u'h': case u'H': case u'v': case u'V':
    case u't': case u'n': case u'r': case u'f': case u'e': case u'a':
      return true;
    default:
      return IsAsciiPunctuation(unit);
  }
}

// Whether `body` (what stands between "[" or "[^" and the closing "]") is a list of
// literal units, ranges and one-unit escapes. No "[" (a POSIX class such as "[:alpha:]"
// opens with one) and no "]" but the closing one: with empty classes allowed, "[]a]" is
// the empty class followed by "a]".
bool IsPlainClassBody(std::u16string_view body) {
  if (body.empty()) return false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char16_t unit = body[i];
    if (unit == u'[' || unit == u']') return false;
    if (unit == u'\\') {
      if (i + 1 == body.size() || !IsOneUnitEscape(body[i + 1])) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

bool IsUnitClassPattern(std::u16string_view pattern) {
  if (pattern.size() == 1) return pattern[0] == u'.' || IsLiteralUnit(pattern[0]);
  if (pattern.size() == 2 && pattern[0] == u'\\') return IsOneUnitEscape(pattern[1]);
  if (pattern.size() < 3 || pattern.front() != u'[' || pattern.back() != u']') return false;
  std::u16string_view body = pattern.substr(1, pattern.size() - 2);
  if (body.front() == u'^') body.remove_prefix(1);
  return IsPlainClassBody(body);
}

bool IsRepeatedUnitClassPattern(std::u16string_view pattern) {
  // What precedes the quantifier must be the whole atom: "a++" leaves "a+", which is not
  // one, and "\\+" the escaped "+" alone.
  for (const std::u16string_view quantifier : {std::u16string_view(u"+"), std::u16string_view(u"{1,}")}) {
    if (pattern.size() > quantifier.size() && pattern.ends_with(quantifier))
      return IsUnitClassPattern(pattern.substr(0, pattern.size() - quantifier.size()));
  }
  return false;
}

}  // namespace lorvane::platform
