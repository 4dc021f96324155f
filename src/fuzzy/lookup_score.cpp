#include "fuzzy/lookup_score.h"

#include "fuzzy/fuzzy_compare.h"

namespace lorvane::fuzzy {

Outcome<double> LookupScore(FunctionContext& self, std::u16string_view key, std::u16string_view item,
                            SearchLimits& budget) {
  // The texts come upper-cased, so they are compared as they are.
  const CompareOptions options{.case_sensitive = true, .out_of_order = true, .strength = kLookupStrength,
                               .keep_common = false};
  LV_ASSIGN(const Comparison comparison, CompareTexts(self, key, item, options, budget));
  return comparison.score_long;
}

}  // namespace lorvane::fuzzy
