#include "platform/wildcard_pattern.h"

#include "component/values/text_primitives.h"

namespace lorvane::platform {

WildcardPattern WildcardPattern::Compile(std::u16string_view pattern, bool ignore_case) {
  WildcardPattern compiled;
  compiled.segments_.emplace_back();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    Segment& segment = compiled.segments_.back();
    const char16_t unit = pattern[i];
    if (unit == u'*') {
      compiled.segments_.emplace_back();
      continue;
    }
    bool wildcard = unit == u'?';
    char16_t literal = unit;
    if (unit == u'~' && i + 1 < pattern.size()) literal = pattern[++i];
    if (wildcard && segment.any.empty()) segment.any.assign(segment.units.size(), false);
    segment.units.push_back(literal);
    if (!segment.any.empty() || wildcard) segment.any.push_back(wildcard);
  }
  if (ignore_case)
    for (Segment& segment : compiled.segments_) segment.units = UpperText(segment.units);
  return compiled;
}

std::size_t WildcardPattern::FindSegment(const Segment& segment, std::u16string_view text, std::size_t from) {
  const std::size_t length = segment.units.size();
  if (from > text.size() || length > text.size() - from) return npos;
  if (segment.any.empty()) return text.find(segment.units, from);
  for (std::size_t start = from; start + length <= text.size(); ++start) {
    std::size_t k = 0;
    while (k < length && (segment.any[k] || text[start + k] == segment.units[k])) ++k;
    if (k == length) return start;
  }
  return npos;
}

std::size_t WildcardPattern::FindFirst(std::u16string_view text, std::size_t from) const {
  const std::size_t start = FindSegment(segments_.front(), text, from);
  if (start == npos) return npos;
  std::size_t next = start + segments_.front().units.size();
  for (std::size_t i = 1; i < segments_.size(); ++i) {
    const std::size_t found = FindSegment(segments_[i], text, next);
    if (found == npos) return npos;
    next = found + segments_[i].units.size();
  }
  return start;
}

}  // namespace lorvane::platform
