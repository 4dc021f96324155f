// The score of the fuzzy lookups: lvFUZZYCOMPARE_Function(key, item, 3, FALSE), the score
// relative to the longer text with case ignored and the out-of-order passes weighted by
// 0.75, computed on texts already upper-cased, with the steps of every pass taken from a
// budget that the caller shares between all the comparisons of one lookup.
//
//   SearchLimits budget;                      // one per lookup
//   LookupScorer scorer;
//   Outcome<double> s = scorer.Score(self, u"SMITH", u"SMYTH", budget);   // 0.8: SMTH of 5
//
// The passes are those of CompareTexts (fuzzy_compare.h), with the same arithmetic, so the
// scores are the same to the last bit; the lookup tests hold the two side by side. They
// are written out here because CompareTexts gives each comparison a budget of its own and
// does not say what it spent, while a lookup's comparisons must share one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "component/values/failure.h"
#include "fuzzy/common_text_search.h"

namespace lorvane {
class FunctionContext;
}

namespace lorvane::fuzzy {

inline constexpr double kLookupStrength = 0.75;

class LookupScorer {
 public:
  LookupScorer();
  ~LookupScorer();
  LookupScorer(const LookupScorer&) = delete;  // owns its scratch tables
  LookupScorer& operator=(const LookupScorer&) = delete;

  // Both texts upper-cased (UpperText); `key` counts as the first text of the comparison.
  // Fails as the comparison fails (kBudgetExceeded once `budget` is spent, kOutOfMemory).
  Outcome<double> Score(FunctionContext& self, std::u16string_view key, std::u16string_view item, SearchLimits& budget);

 private:
  // Removes from `text` the first occurrence of each unit of `counted`.
  void RemoveCounted(std::u16string& text, std::u16string_view counted);

  std::u16string rest_long_, rest_short_, counted_;
  std::unique_ptr<uint32_t[]> pending_;  // by unit: occurrences still to remove, all 0 between calls
};

}  // namespace lorvane::fuzzy
