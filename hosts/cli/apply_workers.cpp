#include "apply_workers.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lorvane::cli {

namespace {

struct Job {
  std::uint64_t sequence = 0;
  CsvBatch batch;
  bool parsed = false;  // the first chunk comes parsed, the others are parsed by a worker
  std::size_t skip = 0;
  std::string out;
  CallFailures failures;
  // The input cannot be read or is malformed here: the rows before it are written, then
  // the run stops. Its line, and the failures', count from the chunk's first line until
  // the writer, which knows the lines before the chunk, adds them.
  std::optional<CsvError> error;
  std::uint64_t lines = 0;  // the line ends in the chunk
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
    // A chunk for each worker, one being read and one being written: more only touch more
    // fresh memory (with one job, five chunks instead of three took a quarter more time).
    const std::size_t jobs = std::max(1u, in_.jobs);
    for (std::size_t i = 0; i < jobs + 2; ++i) {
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
  }

  // Takes the input in chunks that end at record boundaries and queues them in order;
  // the parsing is the workers' (only finding a boundary is serial).
  void Read() {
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
      job->skip = 0;
      job->error.reset();
      job->lines = 0;
      CsvReader::Status status;
      if (first) {
        std::swap(job->batch, in_.first);
        job->parsed = true;
        job->skip = in_.first_skip;
        job->lines = in_.reader->lines_read();  // its lines are counted from the input's first
        status = in_.first_status;
        if (status == CsvReader::Status::kError) job->error = in_.reader->error();
        first = false;
      } else {
        status = in_.reader->ReadChunk(job->batch);
        job->parsed = status != CsvReader::Status::kRecords;
        if (status == CsvReader::Status::kError) job->error = in_.reader->error();
      }
      if (in_.bytes_read) in_.bytes_read->store(in_.reader->bytes_read(), std::memory_order_relaxed);
      const bool queued = status != CsvReader::Status::kEnd || job->skip < job->batch.size();
      {
        std::lock_guard lock(mutex_);
        if (queued) {
          job->sequence = sequences_++;
          work_.push_back(job);
        } else {
          free_.push_back(job);
        }
      }
      if (queued) work_ready_.notify_one();
      if (status != CsvReader::Status::kRecords) break;
    }
    {
      std::lock_guard lock(mutex_);
      reading_done_ = true;
    }
    work_ready_.notify_all();
    job_done_.notify_all();
  }

  // Parses a chunk and checks that its records have the columns of the first.
  void Parse(Job& job) const {
    if (!job.parsed) {
      const ParsedChunk parsed = in_.reader->Parse(job.batch);
      job.lines = parsed.lines;
      if (!parsed.ok) job.error = parsed.error;
    }
    const std::size_t columns = in_.columns;
    for (std::size_t i = job.skip; i < job.batch.size(); ++i) {
      const CsvBatch::Record& record = job.batch.record(i);
      if (record.field_count == columns) continue;
      job.error = CsvError{record.line, CsvError::kWholeRow,
                           std::to_string(record.field_count) + (record.field_count == 1 ? " field" : " fields") +
                               " where " + (in_.header ? "the header" : "the first row") + " has " +
                               std::to_string(columns)};
      job.batch.Truncate(i);
      break;
    }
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
      Parse(*job);
      job->out.clear();
      job->out.reserve(job->batch.byte_size() * 2);  // most outputs: no copy as the text grows
      job->failures = CallFailures{};
      for (std::size_t i = job->skip; i < job->batch.size(); ++i)
        worker.AppendRow(job->batch, job->batch.record(i), in_.line_end, job->out, job->failures);
      {
        std::lock_guard lock(mutex_);
        done_[job->sequence] = job;
      }
      job_done_.notify_one();
    }
  }

  // Writes the chunks in input order, giving their lines the count of the chunks before.
  void Write() {
    int error = 0;
    if (!WriteAll(in_.out_fd, in_.start_text, error)) return WriteFailed(error);
    std::uint64_t lines_before = 0;
    for (std::uint64_t next = 0;; ++next) {
      Job* job;
      {
        std::unique_lock lock(mutex_);
        job_done_.wait(lock, [&] { return done_.count(next) > 0 || abort_ || (reading_done_ && next == sequences_); });
        const auto found = done_.find(next);
        if (abort_ || found == done_.end()) return;
        job = found->second;
        done_.erase(found);
      }
      if (!WriteAll(in_.out_fd, job->out, error)) return WriteFailed(error);
      outcome_.rows += job->batch.size() - job->skip;
      if (job->failures.count > 0) job->failures.line += lines_before;
      outcome_.failures.Merge(job->failures);
      if (in_.rows_written) in_.rows_written->store(outcome_.rows, std::memory_order_relaxed);
      if (job->error) {
        outcome_.input_error = job->error;
        outcome_.input_error->line += lines_before;
        return Abort("");  // the chunks after it are not written
      }
      lines_before += job->lines;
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
  std::condition_variable work_ready_, job_free_, job_done_;
  std::vector<Job*> free_;
  std::deque<Job*> work_;
  std::map<std::uint64_t, Job*> done_;
  std::uint64_t sequences_ = 0;
  bool reading_done_ = false;
  bool abort_ = false;
  PipelineOutcome outcome_;
};

}  // namespace

PipelineOutcome RunPipeline(PipelineInput input) { return Pipeline(std::move(input)).Run(); }

}  // namespace lorvane::cli
