#include "search/criteria_pattern.h"

#include <cstdint>

#include "component/values/instruction_sets.h"
#include "platform/plain_pattern.h"

#if LORVANE_SSE2
#include <emmintrin.h>
#endif

namespace lorvane {

namespace {

void AppendTranslated(std::u16string& out, std::u16string_view criterion) {
  for (std::size_t i = 0; i < criterion.size(); ++i) {
    const char16_t c = criterion[i];
    // The character before c in the text being rewritten is always the user's own: what
    // the rewriting inserts before a character ends with that character, and what it puts
    // in place of "*" or "?" never ends with "\".
    const bool after_backslash = i > 0 && criterion[i - 1] == u'\\';
    switch (c) {
      case u'.':
      case u'$':
      case u'+':
        out.push_back(u'\\');
        out.push_back(c);
        break;
      case u'*':
        if (after_backslash) out.push_back(c);
        else out.append(u".*?");
        break;
      case u'?':
        if (after_backslash) out.push_back(c);
        else out.push_back(u'.');
        break;
      default: out.push_back(c);
    }
  }
}

}  // namespace

std::u16string TranslateCriterion(std::u16string_view criterion) {
  std::u16string out;
  AppendTranslated(out, criterion);
  return out;
}

std::u16string BuildSearchPattern(std::u16string_view find_text, std::u16string_view find_before_text,
                                  std::u16string_view find_not_before_text) {
  std::u16string pattern;  // short patterns stay in the string's own buffer
  BuildSearchPattern(find_text, find_before_text, find_not_before_text, pattern);
  return pattern;
}

void BuildSearchPattern(std::u16string_view find_text, std::u16string_view find_before_text,
                        std::u16string_view find_not_before_text, std::u16string& pattern) {
  pattern.clear();
  AppendTranslated(pattern, find_text);
  if (!find_before_text.empty()) {
    pattern.append(u"(?=");
    AppendTranslated(pattern, find_before_text);
    pattern.push_back(u')');
  }
  if (!find_not_before_text.empty()) {
    pattern.append(u"(?!");
    AppendTranslated(pattern, find_not_before_text);
    pattern.push_back(u')');
  }
}

namespace {

// Whether a criterion holds a unit that the criteria language or the pattern gives a
// meaning: "\\", the wildcards, and the pattern's metacharacters but for ".", "$" and "+",
// which the translation escapes. They lie in four ranges, "(" to "*", "?", "[" to "^" and
// "{" to "}", tested eight units at a time (a criterion from a cell is tested on every
// call), the last few with the block that ends the criterion.
bool HoldsMeaningfulUnit(std::u16string_view criterion) {
  const auto meaningful = [](char16_t unit) {
    return static_cast<unsigned>(unit - u'(') < 3u || unit == u'?' || static_cast<unsigned>(unit - u'[') < 4u ||
           static_cast<unsigned>(unit - u'{') < 3u;
  };
  const char16_t* const units = criterion.data();
  const std::size_t size = criterion.size();
#if LORVANE_SSE2
  if (size >= 8) {
    // A lane is in a range [first, first + count) when its distance from first, taken
    // unsigned, saturates to 0 less count - 1.
    const auto in_range = [](__m128i block, char16_t first, uint16_t count) {
      const __m128i distance = _mm_sub_epi16(block, _mm_set1_epi16(static_cast<short>(first)));
      return _mm_cmpeq_epi16(_mm_subs_epu16(distance, _mm_set1_epi16(static_cast<short>(count - 1))),
                             _mm_setzero_si128());
    };
    const auto any_in = [&](std::size_t from) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from));
      const __m128i hits = _mm_or_si128(_mm_or_si128(in_range(block, u'(', 3), in_range(block, u'?', 1)),
                                        _mm_or_si128(in_range(block, u'[', 4), in_range(block, u'{', 3)));
      return _mm_movemask_epi8(hits) != 0;
    };
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8)
      if (any_in(at)) return true;
    return at < size && any_in(size - 8);
  }
#endif
  for (std::size_t at = 0; at < size; ++at)
    if (meaningful(units[at])) return true;
  return false;
}

}  // namespace

std::optional<std::u16string_view> LiteralOfCriterion(std::u16string_view criterion, std::u16string& buffer) {
  if (criterion.empty() || criterion.size() > kMostLiteralCriterionUnits) return std::nullopt;
  // Every unit stands for itself: "." "$" "+" are escaped, and an escaped unit is itself.
  if (!HoldsMeaningfulUnit(criterion)) return criterion;
  // Every unit of the criterion gives at most one literal unit. The buffer only grows
  // here (a shrinking resize writes nothing), so that a criterion no longer than the last
  // one costs no clearing of its room.
  if (buffer.size() < criterion.size()) buffer.resize(criterion.size());
  char16_t* const first = buffer.data();
  char16_t* out = first;
  // The translated pattern is read unit by unit as it would be written, the way
  // UnescapeLiteralPattern reads it: a "\\" escapes the next unit, which must then be one
  // with a meaning of its own; any other unit must stand for itself.
  bool escaping = false;
  const auto take = [&](char16_t unit) {
    if (escaping) {
      escaping = false;
      if (platform::IsLiteralUnit(unit)) return false;
    } else if (unit == u'\\') {
      escaping = true;
      return true;
    } else if (!platform::IsLiteralUnit(unit)) {
      return false;
    }
    *out++ = unit;
    return true;
  };
  for (std::size_t i = 0; i < criterion.size(); ++i) {
    const char16_t c = criterion[i];
    const bool after_backslash = i > 0 && criterion[i - 1] == u'\\';  // as AppendTranslated reads it
    bool literal = true;
    switch (c) {
      case u'.':
      case u'$':
      case u'+':
        literal = take(u'\\') && take(c);
        break;
      case u'*':
        // ".*?" is never a literal, whatever comes before it.
        literal = after_backslash && take(c);
        break;
      case u'?':
        literal = take(after_backslash ? c : u'.');
        break;
      default: literal = take(c);
    }
    if (!literal) return std::nullopt;
  }
  if (escaping) return std::nullopt;  // the pattern would end in a lone "\\"
  if (out == first) return std::nullopt;
  return std::u16string_view(first, static_cast<std::size_t>(out - first));
}

}  // namespace lorvane
