// The score of the fuzzy lookups: lvFUZZYCOMPARE_Function(key, item, 3, FALSE), the score
// relative to the longer text with case ignored and the out-of-order passes weighted by
// 0.75, computed on texts already upper-cased, with the steps of every pass taken from a
// budget that the caller shares between all the comparisons of one lookup.
//
//   SearchLimits budget;                                             // one per lookup
//   Outcome<double> s = LookupScore(self, u"SMITH", u"SMYTH", budget);   // 0.8: SMTH of 5
//
// It is CompareTexts (fuzzy_compare.h) itself, so the scores are the comparison's to the
// last bit; the lookup tests hold the two side by side.
#pragma once

#include <string_view>

#include "component/values/failure.h"
#include "fuzzy/common_text_search.h"

namespace lorvane {
class FunctionContext;
}

namespace lorvane::fuzzy {

inline constexpr double kLookupStrength = 0.75;

// Both texts upper-cased (UpperText); `key` counts as the first text of the comparison.
// Fails as the comparison fails (kBudgetExceeded once `budget` is spent, kOutOfMemory).
Outcome<double> LookupScore(FunctionContext& self, std::u16string_view key, std::u16string_view item,
                            SearchLimits& budget);

}  // namespace lorvane::fuzzy
