#include "righttoleft/from_the_right.h"

#include <algorithm>
#include <typeinfo>

#include "component/values/instruction_sets.h"
#include "component/values/locale.h"
#include "component/values/text_primitives.h"
#include "platform/builtin_host.h"
#include "platform/same_units.h"
#include "platform/spreadsheet_arguments.h"

#if LORVANE_SSE2
#include <emmintrin.h>
#endif

namespace lorvane {

namespace {

// The last offset, not after `last`, where `find` (not empty) stands in `text`, or npos:
// the starts whose first unit matches, from the right, each compared in full. Eight starts
// at a time (SSE2), the rest one by one: rfind compares the whole find text at every
// start, and a unit-by-unit scan cost 137 instructions a row of lvSUBSTITUTER([name], " ",
// [other]) on the benchmark's names, this one about 40.
std::size_t LastOccurrence(std::u16string_view text, std::u16string_view find, std::size_t last) {
  const std::size_t m = find.size();
  if (text.size() < m) return std::u16string_view::npos;
  const char16_t* const units = text.data();
  const char16_t first = find[0];
  std::size_t stop = std::min(last, text.size() - m) + 1;  // the starts left to test: [0, stop)
#if LORVANE_SSE2
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(first));
  for (; stop >= 8; stop -= 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + stop - 8));
    // Two bits a unit; the highest pair first.
    for (uint32_t hits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted))); hits != 0;) {
      const int high = 31 - __builtin_clz(hits);
      const std::size_t at = stop - 8 + static_cast<std::size_t>(high / 2);
      if (platform::SameUnits(units + at, find.data(), m)) return at;
      hits &= ~(3u << (high & ~1));
    }
  }
#endif
  for (std::size_t at = stop; at-- > 0;)
    if (units[at] == first && platform::SameUnits(units + at, find.data(), m)) return at;
  return std::u16string_view::npos;
}

// LastOccurrence with each unit of both texts upper-cased by `locale` as it is compared:
// SEARCH's comparison, without an upper-cased copy of the text.
std::size_t LastOccurrenceIgnoringCase(std::u16string_view text, std::u16string_view find, std::size_t last,
                                       const platform::UserLocale& locale) {
  const std::size_t m = find.size();
  if (text.size() < m) return std::u16string_view::npos;
  const char16_t first = locale.ToUpper(find[0]);
  for (std::size_t at = std::min(last, text.size() - m) + 1; at-- > 0;) {
    if (locale.ToUpper(text[at]) != first) continue;
    std::size_t k = 1;
    while (k < m && locale.ToUpper(text[at + k]) == locale.ToUpper(find[k])) ++k;
    if (k == m) return at;
  }
  return std::u16string_view::npos;
}

// The last start of `find` that ends at or before n - from, where from is the host's start
// offset (an empty find text: n - from itself), counted from the right end.
template <class Last>
std::optional<std::size_t> FromTheRight(std::u16string_view find, std::u16string_view within,
                                        const WorksheetValue& start_num, Last last_occurrence) {
  const Outcome<std::size_t> from = platform::SearchStartOffset(start_num, within.size());
  if (!from.ok()) return std::nullopt;
  const std::size_t n = within.size(), m = find.size();
  if (n - *from < m) return std::nullopt;
  const std::size_t at = m == 0 ? n - *from : last_occurrence(n - *from - m);
  if (at == std::u16string_view::npos) return std::nullopt;
  return n - at - m + 1;
}

}  // namespace

platform::BuiltinHost* AsBuiltinHost(platform::SpreadsheetHost& host) {
  // The type compared, not cast to: the built-in host is final.
  return typeid(host) == typeid(platform::BuiltinHost) ? static_cast<platform::BuiltinHost*>(&host) : nullptr;
}

std::optional<std::size_t> FindFromTheRight(std::u16string_view find, std::u16string_view within,
                                            const WorksheetValue& start_num) {
  return FromTheRight(find, within, start_num, [&](std::size_t last) { return LastOccurrence(within, find, last); });
}

std::optional<std::size_t> SearchLiteralFromTheRight(std::u16string_view find, std::u16string_view within,
                                                     const WorksheetValue& start_num) {
  const platform::UserLocale& locale = platform::CurrentLocale();
  return FromTheRight(find, within, start_num,
                      [&](std::size_t last) { return LastOccurrenceIgnoringCase(within, find, last, locale); });
}

bool ReplaceFromTheRightInto(std::u16string_view old, const WorksheetValue& start_num,
                             const WorksheetValue& num_chars, std::u16string_view replacement, std::u16string& out) {
  const Outcome<int64_t> start = platform::SpreadsheetWholeNumber(start_num);
  if (!start.ok()) return false;
  const Outcome<int64_t> count = platform::SpreadsheetWholeNumber(num_chars);
  if (!count.ok() || *start < 1 || *count < 0) return false;
  // The host keeps `head` units of the reversed text, drops `removed` and keeps the rest:
  // here the last `head` units are kept, the `removed` before them replaced.
  const std::size_t n = old.size();
  const std::size_t head = std::min(static_cast<std::size_t>(*start - 1), n);
  const std::size_t removed = std::min(static_cast<std::size_t>(*count), n - head);
  if (!CheckTextLength(n - removed + replacement.size()).ok()) return false;
  out.resize(n - removed + replacement.size());  // sized once, as SubstituteFromTheRightInto
  char16_t* into = std::copy(old.data(), old.data() + (n - head - removed), out.data());
  into = std::copy(replacement.begin(), replacement.end(), into);
  std::copy(old.data() + (n - head), old.data() + n, into);
  return true;
}

bool SubstituteFromTheRightInto(std::u16string_view text, std::u16string_view old, std::u16string_view replacement,
                                const WorksheetValue& instance_num, std::vector<std::size_t>& starts,
                                std::u16string& out) {
  int64_t instance = 0;  // 0: every occurrence
  if (!instance_num.is_missing()) {
    const Outcome<int64_t> read = platform::SpreadsheetWholeNumber(instance_num);
    if (!read.ok() || *read < 1) return false;
    instance = *read;
  }
  const std::size_t n = text.size(), m = old.size();
  if (m == 0) {
    out.assign(text);
    return true;
  }
  // The occurrences from the right end leftwards, not overlapping: the host's from the
  // left of the reversed text. Only the instance-th is needed when one is asked for.
  starts.clear();
  for (std::size_t end = n; end >= m;) {
    const std::size_t at = LastOccurrence(text, old, end - m);
    if (at == std::u16string_view::npos) break;
    starts.push_back(at);
    if (instance != 0 && starts.size() == static_cast<uint64_t>(instance)) break;
    end = at;
  }
  if (starts.empty() || (instance != 0 && starts.size() < static_cast<uint64_t>(instance))) {
    out.assign(text);
    return true;
  }
  if (instance != 0) starts.erase(starts.begin(), starts.end() - 1);
  // The host checks the length of its answer up to the last replacement it makes, which is
  // the leftmost here; what follows it is the text before that occurrence.
  const std::size_t leftmost = starts.back();
  if (!CheckTextLength(n - leftmost - starts.size() * m + starts.size() * replacement.size()).ok()) return false;
  // Sized once and written through a pointer: an append a piece checks the room each time.
  out.resize(n - starts.size() * m + starts.size() * replacement.size());
  char16_t* into = out.data();
  std::size_t copied = 0;
  for (auto at = starts.rbegin(); at != starts.rend(); ++at) {
    into = std::copy(text.data() + copied, text.data() + *at, into);
    into = std::copy(replacement.begin(), replacement.end(), into);
    copied = *at + m;
  }
  std::copy(text.data() + copied, text.data() + n, into);
  return true;
}

bool MidFromTheRightInto(std::u16string_view text, int64_t start, std::optional<int64_t> count, std::u16string& out) {
  if (start < 1 || (count && *count < 0)) return false;
  const uint64_t offset = static_cast<uint64_t>(start - 1);
  const std::size_t n = text.size();
  if (offset >= n) {
    out.clear();
    return true;
  }
  const std::size_t rest = n - static_cast<std::size_t>(offset);
  const std::size_t length = count ? static_cast<std::size_t>(std::min<uint64_t>(*count, rest)) : rest;
  out.assign(text.substr(rest - length, length));
  return true;
}

}  // namespace lorvane
