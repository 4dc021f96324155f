#include "fuzzy/lookup_score.h"

#include "platform/function_context.h"
#include "fuzzy/fuzzy_compare.h"

namespace lorvane::fuzzy {

LookupScorer::LookupScorer() : pending_(std::make_unique<uint32_t[]>(65536)) {}
LookupScorer::~LookupScorer() = default;

void LookupScorer::RemoveCounted(std::u16string& text, std::u16string_view counted) {
  // Removing the first occurrence of each unit in turn removes, of a unit that `counted`
  // holds k times, its first k occurrences: one pass over the text.
  for (const char16_t unit : counted) ++pending_[unit];
  std::size_t kept = 0;
  for (const char16_t unit : text) {
    uint32_t& pending = pending_[unit];
    if (pending > 0) {
      --pending;
    } else {
      text[kept++] = unit;
    }
  }
  text.resize(kept);
  for (const char16_t unit : counted) pending_[unit] = 0;
}

Outcome<double> LookupScorer::Score(FunctionContext& self, std::u16string_view key, std::u16string_view item,
                                    SearchLimits& budget) {
  const bool key_is_longer = key.size() >= item.size();
  const std::u16string_view longer = key_is_longer ? key : item;
  const std::u16string_view shorter = key_is_longer ? item : key;
  LV_TRY(FindBestCommonText(self, longer, shorter, budget));
  const std::u16string& found = self.best_common_text();
  const auto common_length = static_cast<int32_t>(found.size());
  const auto len_long = static_cast<double>(longer.size());

  double add_long = 0;
  rest_long_.assign(longer);
  rest_short_.assign(shorter);
  counted_.assign(found);
  double weight = kLookupStrength;
  for (;;) {
    RemoveCounted(rest_long_, counted_);
    if (rest_long_.empty()) break;
    RemoveCounted(rest_short_, counted_);
    if (rest_short_.empty()) break;
    LV_TRY(FindBestCommonText(self, rest_long_, rest_short_, budget));
    if (found.empty()) break;
    add_long += static_cast<double>(found.size()) / len_long * weight;
    counted_.assign(found);
    weight *= kLookupStrength;
  }
  return common_length / len_long + add_long;
}

}  // namespace lorvane::fuzzy
