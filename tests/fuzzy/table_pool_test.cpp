// The process's pools of table memory under many threads at once: every search that
// fits tables beyond its unpooled part takes a share, waits while the pool is taken, and
// gives the share back when it ends, so that no more searches hold shares at once than
// the pool has room for, and nothing that was taken is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "fuzzy/table_memory.h"

namespace lorvane::fuzzy {
namespace {

TEST(TablePool, ManyThreadsHoldNoMoreSharesThanThePoolHas) {
  using P = TablePool;
  constexpr int kThreads = 12, kRounds = 4;
  constexpr std::size_t kCap = std::size_t{256} << 20;
  constexpr std::size_t kMediumShares = P::kMediumPoolBytes / (P::kMediumBytes - P::kUnpooledBytes);
  constexpr std::size_t kLargeShares = P::kLargePoolBytes / (kCap - P::kMediumBytes);
  std::atomic<int> holding{0}, most_holding{0}, large_holding{0}, most_large{0};
  std::atomic<std::uint64_t> checksum{0};
  auto note_most = [](std::atomic<int>& now, std::atomic<int>& most) {
    const int held = ++now;
    for (int seen = most.load(); held > seen && !most.compare_exchange_weak(seen, held);) {
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Every third search goes past the medium share into the large pool.
        const bool large = (t + round) % 3 == 0;
        TableMemory memory(kCap);
        std::vector<std::uint8_t> table;
        ASSERT_TRUE(memory.Fit(table, P::kUnpooledBytes + 1).ok());
        note_most(holding, most_holding);
        std::vector<std::uint8_t> more;
        if (large) {
          ASSERT_TRUE(memory.Fit(more, P::kMediumBytes - table.size() + 1).ok());
          note_most(large_holding, most_large);
        }
        table[static_cast<std::size_t>(round)] = static_cast<std::uint8_t>(t);
        checksum += table[static_cast<std::size_t>(round)];
        if (large) --large_holding;
        --holding;
        memory.Return();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_LE(most_holding.load(), static_cast<int>(kMediumShares));
  EXPECT_LE(most_large.load(), static_cast<int>(kLargeShares));
  EXPECT_GE(most_large.load(), 1);
  EXPECT_LE(P::most_taken(), P::kPooledBytes);
  EXPECT_EQ(checksum.load(), std::uint64_t{kRounds} * (kThreads * (kThreads - 1) / 2));
}

}  // namespace
}  // namespace lorvane::fuzzy
