#include "fuzzy/fuzzy_compare.h"

#include <algorithm>
#include <memory>

#include "component/values/text_primitives.h"
#include "platform/thread_state.h"

namespace lorvane::fuzzy {

namespace {

// Whether a unit beyond ASCII stays in the text: not when `others` (the sorted counted
// units beyond ASCII) still holds it, which it then no longer does. Out of line, so that
// the loop over ASCII units keeps its values in registers.
[[gnu::noinline]] bool KeepOther(char16_t unit, std::u16string& others) {
  const auto found = std::lower_bound(others.begin(), others.end(), unit);
  if (found == others.end() || *found != unit) return true;
  others.erase(found);
  return false;
}

// The removals of the out-of-order passes: the units of the text that the last search
// found, taken out of the two working copies. Removing each unit of the counted text in
// turn by its first occurrence removes the first k occurrences of every unit that it
// holds k times, so one pass over a copy does it. Kept per thread, so that a column of
// comparisons allocates nothing for it; a comparison does not call another one.
class PassRemovals {
 public:
  // Removes the units of `counted` from both copies. False when what is left of them
  // has no unit in common, so that the search would find nothing. Out of line: inlined
  // into the comparison, its loops lost their registers to the comparison's values.
  [[gnu::noinline]] bool Remove(std::u16string_view counted, std::u16string& longer, std::u16string& shorter) {
    others_[0].clear();
    for (const char16_t unit : counted) {
      if (unit < 128) {
        ++ascii_[0][unit];
        ++ascii_[1][unit];
      } else {
        others_[0].push_back(unit);
      }
    }
    std::sort(others_[0].begin(), others_[0].end());
    others_[1] = others_[0];
    RemoveFrom<0>(longer);
    RemoveFrom<1>(shorter);
    for (const char16_t unit : counted)
      if (unit < 128) ascii_[0][unit] = ascii_[1][unit] = 0;  // all zero again, at the cost of the counted units
    // Whether the copies meet, at the cost of what is left of them (little, after the
    // first passes).
    for (const char16_t unit : shorter) in_shorter_[unit] = true;
    bool meet = false;
    for (const char16_t unit : longer) {
      if (in_shorter_[unit]) {
        meet = true;
        break;
      }
    }
    for (const char16_t unit : shorter) in_shorter_[unit] = false;
    return meet;
  }

 private:
  // Copy 0 is the longer, 1 the shorter.
  template <int kCopy>
  void RemoveFrom(std::u16string& text) {
    char16_t* const units = text.data();
    const std::size_t size = text.size();
    std::size_t k = 0, kept = 0;
    // Up to the first unit beyond ASCII, without branches (which units go follows no
    // pattern) and without a call, so that the loop keeps its values in registers.
    for (; k < size && units[k] < 128; ++k) {
      const char16_t unit = units[k];
      units[kept] = unit;
      kept += 1 - DropAscii<kCopy>(unit);
    }
    for (; k < size; ++k) {
      const char16_t unit = units[k];
      if (unit < 128 ? DropAscii<kCopy>(unit) == 0 : KeepOther(unit, others_[kCopy])) units[kept++] = unit;
    }
    text.resize(kept);
  }

  // 1 when an occurrence of the unit is still to be removed from the copy (and counts
  // it as removed), else 0.
  template <int kCopy>
  [[gnu::always_inline]] uint32_t DropAscii(char16_t unit) {
    const uint32_t count = ascii_[kCopy][unit];
    const uint32_t drop = count > 0 ? 1 : 0;
    ascii_[kCopy][unit] = count - drop;
    return drop;
  }

  // By copy and ASCII unit: occurrences still to remove; all zero between passes.
  uint32_t ascii_[2][128] = {};
  std::u16string others_[2];  // the counted units beyond ASCII, sorted, still to remove from each copy
  std::unique_ptr<bool[]> in_shorter_ = std::make_unique<bool[]>(65536);  // by unit; all false between passes
};

// The working copies of the passes, kept per thread so that a column of comparisons
// allocates nothing for them.
struct PassTexts {
  std::u16string rest_long, rest_short;
  PassRemovals removals;
};

}  // namespace

Status FindBestCommonText(FunctionContext& self, std::u16string_view first, std::u16string_view second,
                          SearchLimits& limits) {
  SearchStatistics statistics;
  LV_TRY(FindCommonTextInto(self.best_common_text(), first, second, limits, &statistics));
  // Every pass of one comparison draws on the same budget.
  limits.step_budget -= std::min(limits.step_budget, statistics.steps);
  return Ok();
}

Outcome<Comparison> CompareTexts(FunctionContext& self, std::u16string_view text_1, std::u16string_view text_2,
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
    std::u16string &rest_long = texts.rest_long, &rest_short = texts.rest_short;
    rest_long.assign(longer);
    rest_short.assign(shorter);
    double weight = options.strength;
    for (;;) {
      // The units counted are those of the last search's text, which stays in the best
      // common text until the next search. Removing them ends the passes as soon as
      // either copy runs empty; removals only shrink the copies, so testing once after
      // them is the same.
      const bool meet = texts.removals.Remove(self.best_common_text(), rest_long, rest_short);
      if (rest_long.empty() || rest_short.empty()) break;
      if (!meet) {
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
      weight *= options.strength;
    }
  }
  result.score_long = result.common_length / len_long + add_long;
  result.score_short = result.common_length / len_short + add_short;
  result.score_mean = result.common_length / len_mean + add_mean;
  return result;
}

}  // namespace lorvane::fuzzy
