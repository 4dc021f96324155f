/*
 * Counts, under one mutex, the bytes searches hold of two process-wide budgets; it allocates no
 * table itself, so each Take needs a Give of the same tier and size.
 */
#include "fuzzy/table_memory.h"

#include <condition_variable>
#include <mutex>

namespace lorvane::fuzzy {

namespace {

struct Pools {
  std::mutex mutex;
  std::condition_variable freed;
  std::size_t taken[2] = {0, 0};
  std::size_t most = 0;
};

Pools& ThePools() {
  static Pools pools;
  return pools;
}

std::size_t Capacity(TablePool::Tier tier) {
  return tier == TablePool::kMedium ? TablePool::kMediumPoolBytes : TablePool::kLargePoolBytes;
}

}  // namespace

void TablePool::Take(Tier tier, std::size_t bytes) {
  Pools& pools = ThePools();
  std::unique_lock lock(pools.mutex);
  // Six medium shares of 63 MiB fill the 378 MiB pool and a seventh waits; a request above the
  // capacity would never return.
  pools.freed.wait(lock, [&] { return pools.taken[tier] + bytes <= Capacity(tier); });
  pools.taken[tier] += bytes;
  pools.most = std::max(pools.most, pools.taken[kMedium] + pools.taken[kLarge]);
}

void TablePool::Give(Tier tier, std::size_t bytes) {
  Pools& pools = ThePools();
  {
    std::lock_guard lock(pools.mutex);
    pools.taken[tier] -= bytes;
  }
  // Both tiers wait on this one condition, so waking a single thread could pick one whose tier
  // gained nothing.
  pools.freed.notify_all();
}

std::size_t TablePool::most_taken() {
  Pools& pools = ThePools();
  std::lock_guard lock(pools.mutex);
  return pools.most;
}

}  // namespace lorvane::fuzzy
