#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "component/cls_lorvane.h"
#include "fuzzy/fuzzy_compare.h"
#include "fuzzy/table_memory.h"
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

// Long texts compared on many threads at once: their tables beyond each search's first
// few megabytes come from one pool for the process, so together they never hold more
// than the pool, however many threads; and every comparison gives what it gives alone.
TEST(ComparisonLimits, LongTextsOnManyThreadsShareOnePoolOfTables) {
  std::mt19937 random(2027);
  auto text = [&](std::size_t length) {
    std::u16string t(length, u'a');
    for (char16_t& c : t) c = random() % 2 ? u'a' : u'b';
    return t;
  };
  constexpr int kThreads = 12;
  std::vector<std::u16string> firsts, seconds;
  for (int i = 0; i < kThreads; ++i) {
    firsts.push_back(text(2500));
    seconds.push_back(text(2500));
  }
  fuzzy::CompareOptions options;
  options.out_of_order = false;
  auto compare = [&](int i) -> int32_t {
    auto lorvane = std::move(CreateInstance().value());
    const Outcome<fuzzy::Comparison> compared = fuzzy::CompareTexts(*lorvane, firsts[i], seconds[i], options);
    return compared.ok() ? compared->common_length : -1;
  };
  std::vector<int32_t> alone(kThreads), together(kThreads);
  for (int i = 0; i < kThreads; ++i) alone[i] = compare(i);
  // Each search's dense table (four bytes per pair of positions) is over the unpooled part.
  EXPECT_GT(std::size_t{2500} * 2500 * 4, fuzzy::TablePool::kUnpooledBytes);
  EXPECT_GT(fuzzy::TablePool::most_taken(), 0u);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { together[i] = compare(i); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(together, alone);
  EXPECT_LE(fuzzy::TablePool::most_taken(), fuzzy::TablePool::kPooledBytes);
  for (const int32_t length : alone) EXPECT_GT(length, 0);
}

}  // namespace
}  // namespace lorvane
