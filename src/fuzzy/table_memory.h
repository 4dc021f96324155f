// The memory that one common-text search may take for its tables, and the one place that
// sizes them: every table is sized through Fit, which refuses (kOutOfMemory) instead of
// letting a long pair of texts take the host's memory.
//
// Beyond its first kUnpooledBytes a search draws on one pool for the whole process, so
// that long texts compared on many threads at once take at most kPooledBytes together
// whatever the number of threads: such a search takes its whole cap from the pool at
// once, waiting while other searches hold it, and gives it back when it ends (Return).
// Taking all at once means that no search waits while it holds part of the pool, so no
// two wait on each other; the results are the same, only the time a search starts moves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "component/values/failure.h"

namespace lorvane::fuzzy {

// The process's pool of table memory beyond each search's first kUnpooledBytes.
class TablePool {
 public:
  static constexpr std::size_t kUnpooledBytes = std::size_t{8} << 20;
  static constexpr std::size_t kPooledBytes = std::size_t{512} << 20;
  // Takes `bytes` (at most kPooledBytes), waiting until the pool has them.
  static void Take(std::size_t bytes);
  static void Give(std::size_t bytes);
  // For tests: the most that was taken at once since the start of the process.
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
    pooled_ = other.pooled_;
    other.pooled_ = 0;
    return *this;
  }

  // Gives back what this search took from the pool: once its tables beyond
  // kUnpooledBytes are freed.
  void Return() {
    if (pooled_ != 0) TablePool::Give(pooled_);
    pooled_ = 0;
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
    if (pooled_ == 0 && used_ - old_bytes + count * sizeof(T) > TablePool::kUnpooledBytes && cap_ > TablePool::kUnpooledBytes) {
      pooled_ = std::min(cap_ - TablePool::kUnpooledBytes, TablePool::kPooledBytes);
      TablePool::Take(pooled_);
    }
    try {
      table.resize(count);
    } catch (const std::bad_alloc&) {
      return Refuse();
    }
    used_ = used_ - old_bytes + count * sizeof(T);
    return Ok();
  }
  std::size_t cap_;
  std::size_t used_ = 0;
  std::size_t pooled_ = 0;  // taken from the pool
};

}  // namespace lorvane::fuzzy
