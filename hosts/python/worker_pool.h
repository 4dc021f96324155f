// Work spread over threads: the rows of a column call or of apply, in blocks that the
// threads take in turn, each thread with its own clsLorvane instance (ThreadInstance).
// The threads are kept from one call to the next, so a call costs no thread start.
#pragma once

#include <cstddef>
#include <functional>

#include "component/cls_lorvane.h"

namespace lorvane::python {

// The work on rows [begin, end) with the thread's instance. Exhausted memory (bad_alloc)
// fails the run; it must throw nothing else.
using RowWork = std::function<void(clsLorvane& lorvane, std::size_t begin, std::size_t end)>;

// Runs `work` over rows [0, count) on at most `jobs` threads, the calling thread among
// them, and returns when every row is done. Call it without the GIL. Gives a failure
// when a block ran out of memory, or when no thread could make its instance for the
// rows left (a thread without one leaves its rows to the others).
Outcome<bool> RunOnRows(unsigned jobs, std::size_t count, const RowWork& work);

}  // namespace lorvane::python
