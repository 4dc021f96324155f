// The memory that one common-text search may take for its tables, and the one place that
// sizes them: every table is sized through Fit, which refuses (kOutOfMemory) instead of
// letting a long pair of texts take the host's memory.
//
// Beyond its first kUnpooledBytes a search draws on pools shared by the whole process, so
// that long texts compared on many threads at once take a bounded amount together
// whatever the number of threads. Up to kMediumBytes it takes that much from the pool of
// medium searches at once; beyond it, the rest of its cap from the pool of large ones.
// Each is taken whole, waiting while other searches hold the pool, and both are given
// back when the search ends (Return). A search waits for the large pool only while it
// holds a medium share, and never the other way round, so no two searches wait on each
// other; the results are the same, only the time a search starts or goes on moves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "component/values/failure.h"

namespace lorvane::fuzzy {

// The process's pools of table memory beyond each search's first kUnpooledBytes.
class TablePool {
 public:
  // 1 MiB: the tables of two texts of about 500 units. What a search holds below it is
  // not pooled, so the threads multiply only that much; beyond it, the pools bound them.
  static constexpr std::size_t kUnpooledBytes = std::size_t{1} << 20;
  // A medium search's share (its tables up to kMediumBytes) and the pool of them: six
  // at once (two texts of up to about 3,000 units each).
  static constexpr std::size_t kMediumBytes = std::size_t{64} << 20;
  static constexpr std::size_t kMediumPoolBytes = 6 * (kMediumBytes - kUnpooledBytes);
  // The pool of the large searches' shares beyond kMediumBytes: two at once with the
  // default cap of 256 MiB.
  static constexpr std::size_t kLargePoolBytes = std::size_t{384} << 20;
  static constexpr std::size_t kPooledBytes = kMediumPoolBytes + kLargePoolBytes;
  enum Tier { kMedium, kLarge };
  // Takes `bytes` (at most the tier's pool), waiting until the pool has them.
  static void Take(Tier tier, std::size_t bytes);
  static void Give(Tier tier, std::size_t bytes);
  // For tests: the most that was taken from both at once since the start of the process.
  static std::size_t most_taken();
};

class TableMemory {
 public:
  explicit TableMemory(std::size_t cap) : cap_(cap) {}
  ~TableMemory() { Return(); }
  TableMemory(const TableMemory&) = delete;
  TableMemory& operator=(const TableMemory&) = delete;
  TableMemory& operator=(TableMemory&& other) noexcept {
    Return();
    cap_ = other.cap_;
    used_ = other.used_;
    medium_ = other.medium_;
    large_ = other.large_;
    other.medium_ = other.large_ = 0;
    return *this;
  }

  // Gives back what this search took from the pools: once its tables beyond
  // kUnpooledBytes are freed.
  void Return() {
    if (large_ != 0) TablePool::Give(TablePool::kLarge, large_);
    if (medium_ != 0) TablePool::Give(TablePool::kMedium, medium_);
    medium_ = large_ = 0;
  }

  // Gives a table `count` value-initialised elements, within the cap left. Each table is
  // fitted once per search; its memory counts until the search ends.
  template <class T>
  Status Fit(std::vector<T>& table, std::size_t count) {
    table.clear();
    return Resize(table, count);
  }

  // Gives a table `count` elements whose values are left as they are: for tables that
  // the caller writes in full before reading.
  template <class T>
  Status Size(std::vector<T>& table, std::size_t count) {
    if (table.size() > count) table.resize(count);
    return Resize(table, count);
  }

  // Takes over a table that an earlier search left, with its contents, so that it need not
  // be built again; a table that the cap cannot hold is given back instead.
  template <class T>
  void Adopt(std::vector<T>& table) {
    if (table.size() > (cap_ - used_) / sizeof(T)) std::vector<T>().swap(table);
    used_ += table.size() * sizeof(T);
  }

  // Doubles a table fitted or adopted in this search, keeping its contents.
  template <class T>
  Status Grow(std::vector<T>& table) {
    return Resize(table, table.empty() ? 64 : table.size() * 2);
  }

  // Gives back a table's memory before the search ends.
  template <class T>
  void Release(std::vector<T>& table) {
    used_ -= table.size() * sizeof(T);
    std::vector<T>().swap(table);
  }

  std::size_t used() const { return used_; }

  static Failure Refuse() {
    return MakeFailure(FailureCode::kOutOfMemory, u"The texts are too long to compare within the memory allowed");
  }

 private:
  template <class T>
  Status Resize(std::vector<T>& table, std::size_t count) {
    const std::size_t old_bytes = table.size() * sizeof(T);
    if (count > (cap_ - (used_ - old_bytes)) / sizeof(T)) return Refuse();
    TakeFromPools(used_ - old_bytes + count * sizeof(T));
    try {
      table.resize(count);
    } catch (const std::bad_alloc&) {
      return Refuse();
    }
    used_ = used_ - old_bytes + count * sizeof(T);
    return Ok();
  }
  // Takes the shares that `bytes` of tables need, medium first.
  void TakeFromPools(std::size_t bytes) {
    using P = TablePool;
    if (medium_ == 0 && bytes > P::kUnpooledBytes && cap_ > P::kUnpooledBytes) {
      medium_ = std::min(cap_, P::kMediumBytes) - P::kUnpooledBytes;
      P::Take(P::kMedium, medium_);
    }
    if (large_ == 0 && bytes > P::kMediumBytes && cap_ > P::kMediumBytes) {
      large_ = std::min(cap_ - P::kMediumBytes, P::kLargePoolBytes);
      P::Take(P::kLarge, large_);
    }
  }

  std::size_t cap_;
  std::size_t used_ = 0;
  std::size_t medium_ = 0, large_ = 0;  // taken from the pools
};

}  // namespace lorvane::fuzzy
