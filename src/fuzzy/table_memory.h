// The memory that one common-text search may take for its tables, and the one place that
// sizes them: every table is sized through Fit, which refuses (kOutOfMemory) instead of
// letting a long pair of texts take the host's memory.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "component/values/failure.h"

namespace lorvane::fuzzy {

class TableMemory {
 public:
  explicit TableMemory(std::size_t cap) : cap_(cap) {}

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
};

}  // namespace lorvane::fuzzy
