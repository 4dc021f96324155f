#include "fuzzy/fuzzy_compare.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "component/values/text_primitives.h"
#include "component/values/thread_state.h"

namespace lorvane::fuzzy {

namespace {

// The units that the out-of-order passes count and remove, by unit: one count for each
// of the 65,536 code units, all zero between uses, so that counting and removing cost the
// length of the texts alone. Kept per thread, so that a column of comparisons allocates
// nothing; a comparison does not call another one.
class PassCounts {
 public:
  // How many units the two texts share: for each unit, the smaller of its two counts.
  // Out of line, like Remove: inlined into the comparison, the loops lost their registers
  // to the comparison's values.
  [[gnu::noinline]] int32_t Shared(std::u16string_view a, std::u16string_view b) {
    uint32_t* const count = count_.get();
    for (const char16_t unit : b) ++count[unit];
    int32_t shared = 0;
    for (const char16_t unit : a) shared += static_cast<int32_t>(Drop(count, unit));
    for (const char16_t unit : b) count[unit] = 0;
    return shared;
  }

  // `from` without the units of `counted` into `to` (room for `from`; it may be `from`
  // itself); returns what is left. Removing each unit of `counted` in turn by its first
  // occurrence removes the first k occurrences of every unit that it holds k times, so
  // one pass over the text does it.
  [[gnu::noinline]] std::u16string_view Remove(std::u16string_view counted, std::u16string_view from, char16_t* to) {
    uint32_t* const count = count_.get();
    for (const char16_t unit : counted) ++count[unit];
    std::size_t kept = 0;
    // Without branches: which units go follows no pattern.
    for (const char16_t unit : from) {
      to[kept] = unit;
      kept += 1 - Drop(count, unit);
    }
    // All zero again when `counted` is common to the text (as a pass's text is), but a
    // count left over would spoil every later comparison on the thread.
    for (const char16_t unit : counted) count[unit] = 0;
    return {to, kept};
  }

 private:
  // 1 when an occurrence of the unit is still to be taken (and takes it), else 0.
  [[gnu::always_inline]] static uint32_t Drop(uint32_t* count, char16_t unit) {
    const uint32_t left = count[unit];
    const uint32_t drop = left > 0 ? 1 : 0;
    count[unit] = left - drop;
    return drop;
  }

  std::unique_ptr<uint32_t[]> count_ = std::make_unique<uint32_t[]>(65536);
};

// The working copies of the passes, kept per thread so that a column of comparisons
// allocates nothing for them.
struct PassTexts {
  std::vector<char16_t> rest_long, rest_short;  // room for the copies, grown as needed
  PassCounts counts;
};

// FindCommonText at the top level of a comparison: clears the instance's best common
// text, searches, and leaves the result there; the steps taken come off the budget.
Status FindBestCommonText(FunctionContext& self, std::u16string_view first, std::u16string_view second,
                          SearchLimits& budget) {
  SearchStatistics statistics;
  LV_TRY(FindCommonTextInto(self.best_common_text(), first, second, budget, &statistics));
  budget.step_budget -= std::min(budget.step_budget, statistics.steps);
  return Ok();
}

}  // namespace

Outcome<Comparison> CompareTexts(FunctionContext& self, std::u16string_view text_1, std::u16string_view text_2,
                                 const CompareOptions& options) {
  SearchLimits budget = options.limits;
  return CompareTexts(self, text_1, text_2, options, budget);
}

Outcome<Comparison> CompareTexts(FunctionContext& self, std::u16string_view text_1, std::u16string_view text_2,
                                 const CompareOptions& options, SearchLimits& budget) {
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
  Comparison result;
  LV_TRY(FindBestCommonText(self, longer, shorter, budget));
  if (options.keep_common) result.common = self.best_common_text();
  result.common_length = static_cast<int32_t>(self.best_common_text().size());
  const auto len_long = static_cast<double>(longer.size());
  const auto len_short = static_cast<double>(shorter.size());
  const double len_mean = static_cast<double>(longer.size() + shorter.size()) / 2;

  double add_long = 0, add_short = 0, add_mean = 0;
  if (options.out_of_order) {
    PassTexts& texts = ThreadState<PassTexts>();
    // Each pass removes from both copies a text common to them, which lowers the units
    // they share by its length: so what they share is known without looking at them, and
    // when it reaches 0 the passes end, the next removal either emptying a copy or
    // leaving copies with no unit in common (whose search would find nothing).
    // A common text as long as the shorter text is all that they share.
    int32_t shared = static_cast<std::size_t>(result.common_length) == shorter.size()
                         ? 0
                         : texts.counts.Shared(longer, shorter) - result.common_length;
    std::size_t counted = static_cast<std::size_t>(result.common_length);  // by all searches so far
    std::u16string_view rest_long = longer, rest_short = shorter;  // the copies, before the first pass
    if (shared > 0 && texts.rest_long.size() < longer.size()) texts.rest_long.resize(longer.size());
    if (shared > 0 && texts.rest_short.size() < shorter.size()) texts.rest_short.resize(shorter.size());
    double weight = options.strength;
    while (shared > 0) {
      // The units counted are those of the last search's text, which stays in the best
      // common text until the next search.
      const std::u16string& last = self.best_common_text();
      std::size_t found = 1;
      if (shared == 1) {
        // The copies left by the removal would share one unit, which their search would
        // find alone: the pass counts it without the removal and the search. The text
        // that search would leave matters only when it empties the shorter copy, which
        // is then that unit alone.
        if (counted + 1 == shorter.size()) {
          const std::u16string_view unit = texts.counts.Remove(last, rest_short, texts.rest_short.data());
          self.best_common_text().assign(unit);
        }
      } else {
        rest_long = texts.counts.Remove(last, rest_long, texts.rest_long.data());
        rest_short = texts.counts.Remove(last, rest_short, texts.rest_short.data());
        LV_TRY(FindBestCommonText(self, rest_long, rest_short, budget));
        found = self.best_common_text().size();
        if (found == 0) break;  // not while the copies share a unit; for safety
      }
      const auto n = static_cast<double>(found);
      add_long += n / len_long * weight;
      add_short += n / len_short * weight;
      add_mean += n / len_mean * weight;
      weight *= options.strength;
      shared -= static_cast<int32_t>(found);
      counted += found;
    }
    // The last removal, unless it emptied the shorter copy (which ends the passes as it
    // stands), leaves copies with nothing in common, whose search would leave no text.
    if (counted < shorter.size()) self.best_common_text().clear();
  }
  result.score_long = result.common_length / len_long + add_long;
  result.score_short = result.common_length / len_short + add_short;
  result.score_mean = result.common_length / len_mean + add_mean;
  return result;
}

}  // namespace lorvane::fuzzy
