// Work spread over threads: the rows of a column call or of apply, in blocks that the
// threads take in turn, each thread with its own clsLorvane instance (ThreadInstance).
// The threads are kept from one call to the next, so a call costs no thread start.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "component/cls_lorvane.h"

namespace lorvane::python {

// The work on rows [begin, end) with the thread's instance. Exhausted memory (bad_alloc)
// fails the run; it must throw nothing else.
using RowWork = std::function<void(clsLorvane& lorvane, std::size_t begin, std::size_t end)>;

// What one thread does with the blocks of rows it takes: made once for each thread that
// takes part, with the thread's instance, so that what it prepares (a column body, the
// evaluation of formulas) serves every block it takes. The same rule for exceptions.
class RowWorker {
 public:
  virtual ~RowWorker() = default;
  virtual void Rows(std::size_t begin, std::size_t end) = 0;
};
using RowWorkers = std::function<std::unique_ptr<RowWorker>(clsLorvane& lorvane)>;

// A RowWorker whose Rows is `rows(begin, end)`, a lambda that keeps the thread's state.
template <class Lambda>
std::unique_ptr<RowWorker> WorkerOf(Lambda rows) {
  struct Worker : RowWorker {
    explicit Worker(Lambda lambda) : rows_(std::move(lambda)) {}
    void Rows(std::size_t begin, std::size_t end) override { rows_(begin, end); }
    Lambda rows_;
  };
  return std::make_unique<Worker>(std::move(rows));
}

// Runs the workers over rows [0, count) on at most `jobs` threads, the calling thread among
// them, and returns when every row is done. Call it without the GIL. Gives a failure
// when a block ran out of memory, or when no thread could make its instance for the
// rows left (a thread without one leaves its rows to the others).
Outcome<bool> RunOnRows(unsigned jobs, std::size_t count, const RowWorkers& workers);
// The same with one RowWork for every block.
Outcome<bool> RunOnRows(unsigned jobs, std::size_t count, const RowWork& work);

}  // namespace lorvane::python
