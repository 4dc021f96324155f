#include "worker_pool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "method_call.h"

namespace lorvane::python {

namespace {

constexpr unsigned kMostJobs = 256;

// A step of a thread's work: making its worker, or a block. The calls inside turn
// exhausted memory into a failure status of their own; what the work allocates around
// them (its rows' arguments and results) could still throw, which must not leave a
// thread: the block is then not done.
template <class Step>
std::optional<Failure> Guarded(Step&& step) {
  try {
    step();
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
  }
}

// One run: the rows, handed out in blocks by an atomic counter.
struct Run {
  const RowWorkers* workers = nullptr;
  std::size_t count = 0;
  std::size_t block = 1;
  std::atomic<std::size_t> next{0};
  std::atomic<unsigned> helpers_left{0};
  std::mutex failure_mutex;
  std::optional<Failure> failure;  // a thread without an instance: the others do its rows
  std::optional<Failure> lost;     // a block that could not be done

  void TakeBlocks() {
    auto instance = ThreadInstance();
    if (!instance.ok()) {
      std::lock_guard lock(failure_mutex);
      if (!failure) failure = instance.failure();
      return;
    }
    std::unique_ptr<RowWorker> worker;
    std::optional<Failure> problem = Guarded([&] { worker = (*workers)(**instance); });
    while (!problem) {
      const std::size_t begin = next.fetch_add(block);
      if (begin >= count) return;
      problem = Guarded([&] { worker->Rows(begin, std::min(count, begin + block)); });
    }
    // A thread that ran out of memory leaves the rest to the others; the run fails.
    std::lock_guard lock(failure_mutex);
    if (!lost) lost = std::move(problem);
  }
};

class Pool {
 public:
  // The pool of this process: a child made by fork has none of its parent's threads.
  static Pool& OfProcess() {
    static std::mutex made_mutex;
    static Pool* pool = nullptr;
    std::lock_guard lock(made_mutex);
    if (pool == nullptr || pool->pid_ != ::getpid()) pool = new Pool();  // the old one is a child's copy: left as it is
    return *pool;
  }

  Outcome<bool> RunOn(unsigned jobs, std::size_t count, const RowWorkers& workers) {
    std::lock_guard one_run_at_a_time(run_mutex_);
    Run run;
    run.workers = &workers;
    run.count = count;
    // Blocks small enough that the threads finish together, large enough that taking
    // one costs nothing next to its rows.
    run.block = std::clamp<std::size_t>(count / (std::size_t{jobs} * 16), 1, 1024);
    const unsigned helpers = Grow(jobs - 1);
    {
      std::lock_guard lock(mutex_);
      run_ = &run;
      run.helpers_left = helpers;
      wanted_ = helpers;
      ++generation_;
    }
    wake_.notify_all();
    run.TakeBlocks();
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] { return run.helpers_left.load() == 0; });
      run_ = nullptr;
    }
    if (run.lost) return *run.lost;
    if (run.failure && run.next.load() < count) return *run.failure;  // no thread could do the rows
    return true;
  }

 private:
  Pool() : pid_(::getpid()) {}

  // Starts threads until there are `helpers` of them (or no more can be started).
  unsigned Grow(unsigned helpers) {
    while (threads_ < helpers) {
      try {
        std::thread([this, index = threads_] { Serve(index); }).detach();
      } catch (const std::system_error&) {
        break;
      }
      ++threads_;
    }
    return std::min(helpers, threads_);
  }

  void Serve(unsigned index) {
    unsigned long seen = 0;
    while (true) {
      Run* run = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return generation_ != seen; });
        seen = generation_;
        if (index < wanted_) run = run_;
      }
      if (run == nullptr) continue;
      run->TakeBlocks();
      std::lock_guard lock(mutex_);
      if (--run->helpers_left == 0) done_.notify_all();
    }
  }

  const pid_t pid_;
  std::mutex run_mutex_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  Run* run_ = nullptr;
  unsigned wanted_ = 0;
  unsigned long generation_ = 0;
  unsigned threads_ = 0;
};

}  // namespace

Outcome<bool> RunOnRows(unsigned jobs, std::size_t count, const RowWorkers& workers) {
  if (count == 0) return true;
  // The threads stay for later calls: no more of them than can be of use.
  jobs = std::max(1u, std::min({jobs, kMostJobs, static_cast<unsigned>(std::min<std::size_t>(count, kMostJobs))}));
  if (jobs == 1) {
    auto instance = ThreadInstance();
    if (!instance.ok()) return instance.failure();
    std::unique_ptr<RowWorker> worker;
    std::optional<Failure> problem = Guarded([&] { worker = workers(**instance); });
    if (!problem) problem = Guarded([&] { worker->Rows(0, count); });
    if (problem) return *problem;
    return true;
  }
  return Pool::OfProcess().RunOn(jobs, count, workers);
}

Outcome<bool> RunOnRows(unsigned jobs, std::size_t count, const RowWork& work) {
  return RunOnRows(jobs, count, RowWorkers([&](clsLorvane& lorvane) {
                     return WorkerOf([&work, &lorvane](std::size_t begin, std::size_t end) { work(lorvane, begin, end); });
                   }));
}

}  // namespace lorvane::python
