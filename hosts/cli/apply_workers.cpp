#include "apply_workers.h"

#include "hosting/utf8_check.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "hosting/utf8_check.h"

namespace lorvane::cli {

namespace {

struct Job {
  std::uint64_t sequence = 0;
  CsvBatch batch;
  std::size_t skip = 0;
  std::string out;
  CallFailures failures;
};

bool WriteAll(int fd, std::string_view text, int& error) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

class Pipeline {
 public:
  explicit Pipeline(PipelineInput input) : in_(std::move(input)) {
    const std::size_t jobs = std::max(1u, in_.jobs);
    for (std::size_t i = 0; i < jobs * 3 + 2; ++i) {
      pool_.push_back(std::make_unique<Job>());
      free_.push_back(pool_.back().get());
    }
  }

  PipelineOutcome Run() {
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::max(1u, in_.jobs); ++i) workers.emplace_back([this] { Guarded([this] { Work(); }); });
    std::thread reader([this] { Guarded([this] { Read(); }); });
    Write();
    reader.join();
    for (std::thread& worker : workers) worker.join();
    outcome_.non_utf8 = non_utf8_;
    outcome_.largest_output_held = largest_held_;
    outcome_.largest_batch = largest_batch_;
    return std::move(outcome_);
  }

 private:
  // A thread that cannot go on stops the whole run instead of the process.
  void Guarded(const std::function<void()>& body) {
    try {
      body();
    } catch (const std::exception& e) {
      Abort(std::string("a worker stopped: ") + e.what());
    }
  }

  void Abort(const std::string& message) {
    {
      std::lock_guard lock(mutex_);
      if (outcome_.worker_error.empty() && !message.empty()) outcome_.worker_error = message;
      abort_ = true;
    }
    work_ready_.notify_all();
    job_free_.notify_all();
    job_done_.notify_all();
    turn_.notify_all();
  }

  void Read() {
    const std::size_t columns = in_.columns;
    bool first = true;
    while (true) {
      Job* job;
      {
        std::unique_lock lock(mutex_);
        job_free_.wait(lock, [&] { return !free_.empty() || abort_; });
        if (abort_) break;
        job = free_.back();
        free_.pop_back();
      }
      job->batch.Clear();
      job->skip = 0;
      CsvReader::Status status;
      if (first) {
        std::swap(job->batch, in_.first);
        job->skip = in_.first_skip;
        status = in_.first_status;
        first = false;
      } else {
        status = in_.reader->Read(job->batch, in_.batch_rows, kBatchBytes);
      }
      if (in_.bytes_read) in_.bytes_read->store(in_.reader->bytes_read(), std::memory_order_relaxed);
      std::optional<CsvError> error;
      if (status == CsvReader::Status::kError) error = in_.reader->error();
      if (!non_utf8_) non_utf8_ = FirstNonUtf8Field(job->batch);
      for (std::size_t i = job->skip; i < job->batch.size(); ++i) {
        const CsvBatch::Record& record = job->batch.record(i);
        if (record.field_count == columns) continue;
        error = CsvError{record.line, CsvError::kWholeRow,
                         std::to_string(record.field_count) + (record.field_count == 1 ? " field" : " fields") +
                             " where " + (in_.header ? "the header" : "the first row") + " has " +
                             std::to_string(columns)};
        job->batch.Truncate(i);
        break;
      }
      const bool has_rows = job->batch.size() > job->skip;
      {
        std::lock_guard lock(mutex_);
        if (has_rows) {
          job->sequence = sequences_++;
          work_.push_back(job);
        } else {
          free_.push_back(job);
        }
        if (error) outcome_.input_error = error;
      }
      if (has_rows) work_ready_.notify_one();
      if (error || status == CsvReader::Status::kEnd) break;
    }
    {
      std::lock_guard lock(mutex_);
      reading_done_ = true;
    }
    work_ready_.notify_all();
    job_done_.notify_all();
  }

  void Work() {
    auto made = in_.make_worker();
    if (const auto* message = std::get_if<std::string>(&made)) return Abort(*message);
    RowWorker& worker = *std::get<std::unique_ptr<RowWorker>>(made);
    while (true) {
      Job* job;
      {
        std::unique_lock lock(mutex_);
        work_ready_.wait(lock, [&] { return !work_.empty() || reading_done_ || abort_; });
        if (abort_ || work_.empty()) return;
        job = work_.front();
        work_.pop_front();
      }
      job->out.clear();
      job->failures = CallFailures{};
      worker.spill_ = [this, job](std::string& out) { Spill(*job, out); };
      for (std::size_t i = job->skip; i < job->batch.size(); ++i)
        worker.AppendRow(job->batch, job->batch.record(i), in_.line_end, job->out, job->failures);
      {
        std::lock_guard lock(mutex_);
        done_[job->sequence] = job;
        largest_held_ = std::max(largest_held_, job->out.size());
        largest_batch_ = std::max(largest_batch_, job->batch.size() - job->skip);
      }
      job_done_.notify_one();
    }
  }

  // A worker's output before its batch ends: written by the worker itself once every
  // batch before its own is written (the writer then waits for this batch and writes
  // nothing), so that the output keeps the input's order.
  void Spill(Job& job, std::string& out) {
    {
      std::unique_lock lock(mutex_);
      largest_held_ = std::max(largest_held_, out.size());
      turn_.wait(lock, [&] { return writing_ == job.sequence || abort_; });
      if (abort_) {
        out.clear();
        return;
      }
    }
    int error = 0;
    if (!WriteAll(in_.out_fd, out, error)) {
      {
        std::lock_guard lock(mutex_);
        spill_error_ = error;
      }
      Abort("");
    }
    out.clear();
  }

  void Write() {
    int error = 0;
    if (!WriteAll(in_.out_fd, in_.start_text, error)) return WriteFailed(error);
    for (std::uint64_t next = 0;; ++next) {
      Job* job = nullptr;
      int spilled = 0;
      {
        std::unique_lock lock(mutex_);
        writing_ = next;
        turn_.notify_all();
        job_done_.wait(lock, [&] { return done_.count(next) > 0 || abort_ || (reading_done_ && next == sequences_); });
        const auto found = done_.find(next);
        spilled = spill_error_;
        if (!abort_ && found != done_.end()) {
          job = found->second;
          done_.erase(found);
        }
      }
      if (spilled != 0) return WriteFailed(spilled);
      if (job == nullptr) return;
      if (!WriteAll(in_.out_fd, job->out, error)) return WriteFailed(error);
      outcome_.rows += job->batch.size() - job->skip;
      outcome_.failures.Merge(job->failures);
      if (in_.rows_written) in_.rows_written->store(outcome_.rows, std::memory_order_relaxed);
      {
        std::lock_guard lock(mutex_);
        free_.push_back(job);
      }
      job_free_.notify_one();
    }
  }

  void WriteFailed(int error) {
    outcome_.broken_pipe = error == EPIPE;
    outcome_.output_error = std::string("cannot write the output: ") + std::strerror(error);
    Abort("");
  }

  PipelineInput in_;
  std::vector<std::unique_ptr<Job>> pool_;
  std::mutex mutex_;
  std::condition_variable work_ready_, job_free_, job_done_, turn_;
  std::vector<Job*> free_;
  std::deque<Job*> work_;
  std::map<std::uint64_t, Job*> done_;
  std::uint64_t sequences_ = 0;
  bool reading_done_ = false;
  bool abort_ = false;
  // The batch that the writer waits for (none until it has written the start text).
  std::uint64_t writing_ = std::numeric_limits<std::uint64_t>::max();
  int spill_error_ = 0;        // a worker's write failed (errno)
  std::size_t largest_held_ = 0, largest_batch_ = 0;
  std::optional<CsvError> non_utf8_;  // the reader's
  PipelineOutcome outcome_;
};

}  // namespace

PipelineOutcome RunPipeline(PipelineInput input) { return Pipeline(std::move(input)).Run(); }

}  // namespace lorvane::cli
