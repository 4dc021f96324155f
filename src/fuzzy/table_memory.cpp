#include "fuzzy/table_memory.h"

#include <condition_variable>
#include <mutex>

namespace lorvane::fuzzy {

namespace {

struct Pool {
  std::mutex mutex;
  std::condition_variable freed;
  std::size_t taken = 0;
  std::size_t most = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void TablePool::Take(std::size_t bytes) {
  Pool& pool = ThePool();
  std::unique_lock lock(pool.mutex);
  pool.freed.wait(lock, [&] { return pool.taken + bytes <= kPooledBytes; });
  pool.taken += bytes;
  pool.most = std::max(pool.most, pool.taken);
}

void TablePool::Give(std::size_t bytes) {
  Pool& pool = ThePool();
  {
    std::lock_guard lock(pool.mutex);
    pool.taken -= bytes;
  }
  pool.freed.notify_all();
}

std::size_t TablePool::most_taken() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.most;
}

}  // namespace lorvane::fuzzy
