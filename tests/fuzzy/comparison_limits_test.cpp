#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "component/cls_lorvane.h"
#include "fuzzy/fuzzy_compare.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

// A text of n distinct units and its reverse have one unit in common at a time, so the
// out-of-order passes run n times, each building a table of longest common subsequences
// of what is left. Without counting those tables, 3,000 units took half a minute within
// the step budget; counted, the whole comparison stays within one budget.
TEST(ComparisonLimits, ThePassesOfTwoLongTextsShareOneBudget) {
  auto lorvane = std::move(CreateInstance().value());
  std::u16string forward;
  for (char16_t unit = 0x4e00; unit < 0x4e00 + 600; ++unit) forward.push_back(unit);
  std::u16string backward(forward.rbegin(), forward.rend());

  fuzzy::CompareOptions options;
  options.limits.step_budget = 5'000'000;
  const Outcome<fuzzy::Comparison> compared = fuzzy::CompareTexts(*lorvane, forward, backward, options);
  ASSERT_FALSE(compared.ok());
  EXPECT_EQ(compared.failure().code, FailureCode::kBudgetExceeded);

  options.out_of_order = false;  // one search alone is well within it
  const Outcome<fuzzy::Comparison> once = fuzzy::CompareTexts(*lorvane, forward, backward, options);
  ASSERT_TRUE(once.ok());
  EXPECT_EQ(once->common_length, 1);
}

}  // namespace
}  // namespace lorvane
