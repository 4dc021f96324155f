#include "fuzzy/fuzzy_compare.h"

#include <algorithm>

#include "component/cls_lorvane.h"
#include "component/text_primitives.h"
#include "platform/thread_state.h"

namespace lorvane::fuzzy {

namespace {

// The units that a text still holds, roughly: which ASCII units, and whether any other.
// Two texts whose sets do not meet have no common text, and the search need not run.
struct UnitSet {
  uint64_t ascii[2] = {0, 0};
  bool others = false;
  bool Meets(const UnitSet& other) const {
    return (ascii[0] & other.ascii[0]) != 0 || (ascii[1] & other.ascii[1]) != 0 || (others && other.others);
  }
};

// Whether a unit beyond ASCII stays in the text: not when `others` (the sorted counted
// units beyond ASCII) still holds it, which it then no longer does. Out of line, so that
// the loop over ASCII units keeps its values in registers.
[[gnu::noinline]] bool KeepOther(char16_t unit, std::u16string& others) {
  const auto found = std::lower_bound(others.begin(), others.end(), unit);
  if (found == others.end() || *found != unit) return true;
  others.erase(found);
  return false;
}

// Removes from `text`, for each unit of `counted` in turn, its first occurrence. Done one
// unit at a time that is the first k occurrences of every unit that `counted` holds k
// times, so one pass over the text does it. `others` is scratch space for the units
// beyond ASCII; `ascii` (occurrences still to remove, by unit) is all zero on entry and
// is left so, at the cost of the counted units rather than of the whole array. Gives the
// units left.
UnitSet RemoveCounted(std::u16string& text, std::u16string_view counted, std::u16string& others,
                      uint32_t (&ascii)[128]) {
  others.clear();
  for (const char16_t unit : counted) {
    if (unit < 128) {
      ++ascii[unit];
    } else {
      others.push_back(unit);
    }
  }
  std::sort(others.begin(), others.end());
  // The ASCII units left are gathered in registers: kept in the set's array, every unit
  // would wait for the store of the one before.
  uint64_t left_low = 0, left_high = 0;
  bool others_left = false;
  char16_t* const units = text.data();
  const std::size_t size = text.size();
  std::size_t kept = 0;
  for (std::size_t k = 0; k < size; ++k) {
    const char16_t unit = units[k];
    if (unit >= 128) [[unlikely]] {
      if (KeepOther(unit, others)) {
        units[kept++] = unit;
        others_left = true;
      }
      continue;
    }
    // Without branches: which units go follows no pattern.
    const uint32_t count = ascii[unit];
    const uint32_t drop = count > 0 ? 1 : 0;
    ascii[unit] = count - drop;
    units[kept] = unit;
    kept += 1 - drop;
    const uint64_t bit = uint64_t{1 - drop} << (unit & 63);
    const uint64_t high = unit >> 6;  // 0 or 1, turned into a mask (a test would branch)
    left_low |= bit & (high - 1);
    left_high |= bit & (0 - high);
  }
  text.resize(kept);
  for (const char16_t unit : counted)
    if (unit < 128) ascii[unit] = 0;
  UnitSet left;
  left.ascii[0] = left_low;
  left.ascii[1] = left_high;
  left.others = others_left;
  return left;
}

// The working copies of the passes, kept per thread so that a column of comparisons
// allocates nothing for them; a comparison does not call another one.
struct PassTexts {
  std::u16string rest_long, rest_short, counted, scratch;
  uint32_t ascii[128] = {};
};

}  // namespace

Status FindBestCommonText(clsLorvane& self, std::u16string_view first, std::u16string_view second,
                          SearchLimits& limits) {
  SearchStatistics statistics;
  LV_TRY(FindCommonTextInto(self.best_common_text(), first, second, limits, &statistics));
  // Every pass of one comparison draws on the same budget.
  limits.step_budget -= std::min(limits.step_budget, statistics.steps);
  return Ok();
}

Outcome<Comparison> CompareTexts(clsLorvane& self, std::u16string_view text_1, std::u16string_view text_2,
                                 const CompareOptions& options) {
  const bool first_is_longer = text_1.size() >= text_2.size();
  std::u16string_view longer = first_is_longer ? text_1 : text_2;
  std::u16string_view shorter = first_is_longer ? text_2 : text_1;
  std::u16string upper_longer, upper_shorter;
  if (!options.case_sensitive) {
    upper_longer = UpperText(longer);
    upper_shorter = UpperText(shorter);
    longer = upper_longer;
    shorter = upper_shorter;
  }
  SearchLimits limits = options.limits;
  Comparison result;
  LV_TRY(FindBestCommonText(self, longer, shorter, limits));
  if (options.keep_common) result.common = self.best_common_text();
  result.common_length = static_cast<int32_t>(self.best_common_text().size());
  const auto len_long = static_cast<double>(longer.size());
  const auto len_short = static_cast<double>(shorter.size());
  const double len_mean = static_cast<double>(longer.size() + shorter.size()) / 2;

  double add_long = 0, add_short = 0, add_mean = 0;
  if (options.out_of_order) {
    PassTexts& texts = ThreadState<PassTexts>();
    std::u16string &rest_long = texts.rest_long, &rest_short = texts.rest_short, &counted = texts.counted;
    std::u16string& scratch = texts.scratch;
    rest_long.assign(longer);
    rest_short.assign(shorter);
    counted.assign(self.best_common_text());
    double weight = options.strength;
    for (;;) {
      // Removing the counted units ends the passes as soon as either copy runs empty;
      // removals only shrink the copies, so testing once after them is the same.
      const UnitSet left_long = RemoveCounted(rest_long, counted, scratch, texts.ascii);
      if (rest_long.empty()) break;
      const UnitSet left_short = RemoveCounted(rest_short, counted, scratch, texts.ascii);
      if (rest_short.empty()) break;
      if (!left_long.Meets(left_short)) {
        self.best_common_text().clear();  // what the search would find: nothing
        break;
      }
      LV_TRY(FindBestCommonText(self, rest_long, rest_short, limits));
      const std::u16string& next = self.best_common_text();
      if (next.empty()) break;
      const auto n = static_cast<double>(next.size());
      add_long += n / len_long * weight;
      add_short += n / len_short * weight;
      add_mean += n / len_mean * weight;
      counted = next;
      weight *= options.strength;
    }
  }
  result.score_long = result.common_length / len_long + add_long;
  result.score_short = result.common_length / len_short + add_short;
  result.score_mean = result.common_length / len_mean + add_mean;
  return result;
}

}  // namespace lorvane::fuzzy
