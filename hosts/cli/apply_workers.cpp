#include "apply_workers.h"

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
#include <optional>
#include <thread>
#include <vector>

#include "hosting/utf8_check.h"
#include "system_calls.h"

namespace lorvane::cli {

namespace {

// A part of a chunk's rows, done by one worker: the unit of work, so that the rows of one
// chunk can run on several workers, and the output goes out slice by slice in order.
struct Slice {
  std::string out;
  CallFailures failures;
  // Set by its worker once `out` and `failures` are complete; the writer reads it without
  // the pipeline's lock, which fifteen workers contend for.
  std::atomic<bool> done{false};
  Slice() = default;
  // For the vector of a chunk's slices to grow, while no one else reads them.
  Slice(Slice&& other) noexcept
      : out(std::move(other.out)), failures(std::move(other.failures)), done(other.done.load()) {}
};

// What a part of a file is read and parsed into: the part's bytes with what follows them
// up to its chunk's end, and the chunk's records (which read the bytes). The worker that
// cuts a part takes the memory it used for its parts before, still in its cache, and
// gets it back once the part's slices are done (on a worker that parsed into memory last
// touched on another core, parsing took twice as long).
struct PartMemory {
  std::string bytes;
  CsvBatch batch;
};

struct Job {
  std::uint64_t sequence = 0;
  CsvBatch batch;       // a chunk that the reader gave
  bool parsed = false;  // the first chunk comes parsed, the others are parsed by a worker
  // For a file cut by the workers: the part of it that the chunk is cut from, the memory
  // it is read into, and the worker whose memory that is.
  std::optional<std::size_t> part;
  PartMemory* memory = nullptr;
  std::size_t memory_owner = 0;
  CsvBatch& records() { return memory != nullptr ? memory->batch : batch; }
  std::size_t rows = 0;  // the records that are data
  bool ready = false;   // parsed, checked and cut into slices (by the first worker to take it)
  std::size_t skip = 0;
  // The input cannot be read or is malformed here: the rows before it are written, then
  // the run stops. Its line, and those of the failures and of a field that is not UTF-8,
  // count from the chunk's first line until the writer, which knows the lines before the
  // chunk, adds them.
  std::optional<CsvError> error;
  std::optional<CsvError> non_utf8;
  std::uint64_t lines = 0;  // the line ends in the chunk
  std::vector<Slice> slices;
  std::size_t slice_count = 0;
  std::size_t next_slice = 0;  // the next to hand to a worker
  std::size_t slices_done = 0;
};

// Past kHeldBytes of output waiting for the writer, slices hand theirs over from
// kSpillWhenFull bytes instead of kSpillBytes.
constexpr std::size_t kHeldBytes = std::size_t{32} << 20;
constexpr std::size_t kSpillWhenFull = std::size_t{4} << 10;

// A slice's output of this size or more is written as it stands; smaller ones are gathered
// into writes of some size first (a slice of one row of `match`).
constexpr std::size_t kWrittenAsItIs = std::size_t{1} << 14;

// A slice's output larger than this keeps no memory once written (a chunk's whole output,
// with one worker, is about its size).
constexpr std::size_t kKeptSliceBytes = std::size_t{1} << 18;

// Read with a part of a file, past its end.
constexpr std::size_t kReadBeyondPart = std::size_t{1} << 12;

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
    // A chunk for each worker, one being read and one being written; with several workers
    // a second one each, so that the others go on with parts of their own while the
    // oldest chunk, which the writer waits for, is finished (on 15 workers, a tenth less
    // processor time and a fifth fewer context switches). With one job more chunks only
    // touch more fresh memory (five chunks instead of three took a quarter more time).
    const std::size_t jobs = std::max(1u, in_.jobs);
    for (std::size_t i = 0; i < (jobs == 1 ? 3 : 2 * jobs + 2); ++i) {
      pool_.push_back(std::make_unique<Job>());
      free_.push_back(pool_.back().get());
    }
    spare_memory_.resize(jobs);
    if (in_.file_fd >= 0) {
      in_.part_bytes = std::max<std::size_t>(1, in_.part_bytes);
      in_.rest_from = std::min(in_.rest_from, in_.file_size);
      parts_ = static_cast<std::size_t>((in_.file_size - in_.rest_from + in_.part_bytes - 1) / in_.part_bytes);
    }
  }

  PipelineOutcome Run() {
    // The reader first: the workers have nothing to do until it queues the first chunk.
    // A file cut into parts needs no thread of its own for that: the records read
    // before the pipeline are queued at once, and the workers take the parts.
    std::thread reader;
    if (in_.file_fd >= 0) {
      Guarded([this] { Read(); });
    } else {
      reader = std::thread([this] { Guarded([this] { Read(); }); });
    }
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::max(1u, in_.jobs); ++i)
      workers.emplace_back([this, i] { Guarded([this, i] { Work(i); }); });
    Write();
    if (reader.joinable()) reader.join();
    for (std::thread& worker : workers) worker.join();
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
    parity_known_.notify_all();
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
      Reset(*job);
      CsvReader::Status status;
      bool more;  // whether chunks follow this one
      if (first) {
        std::swap(job->batch, in_.first);
        job->parsed = true;
        job->skip = in_.first_skip;
        job->lines = in_.reader->lines_read();  // its lines are counted from the input's first
        status = in_.first_status;
        more = status == CsvReader::Status::kRecords && in_.file_fd < 0;
        first = false;
      } else {
        status = in_.reader->ReadChunk(job->batch);
        job->parsed = status != CsvReader::Status::kRecords;
        more = status == CsvReader::Status::kRecords;
      }
      if (status == CsvReader::Status::kError) job->error = in_.reader->error();
      if (in_.bytes_read && in_.file_fd < 0) in_.bytes_read->store(in_.reader->bytes_read(), std::memory_order_relaxed);
      const bool queued = status != CsvReader::Status::kEnd;
      {
        std::lock_guard lock(mutex_);
        // A file's parts are taken by the workers themselves from here on.
        if (!more && status == CsvReader::Status::kRecords && in_.file_fd >= 0 && parts_ > 0) parts_open_ = true;
        if (queued) {
          job->sequence = sequences_++;
          work_.push_back(job);
          queued_[job->sequence] = job;
        } else {
          free_.push_back(job);
        }
      }
      if (queued) work_ready_.notify_one();  // a worker to prepare it
      if (!more) break;
    }
    {
      std::lock_guard lock(mutex_);
      if (parts_open_) {
        work_ready_.notify_all();
        return;
      }
      reading_done_ = true;
    }
    work_ready_.notify_all();
    job_done_.notify_all();
  }

  static void Reset(Job& job) {
    job.ready = false;
    job.skip = 0;
    job.error.reset();
    job.non_utf8.reset();
    job.lines = 0;
    job.slice_count = job.next_slice = job.slices_done = job.rows = 0;
    job.part.reset();
  }

  // Whether a worker may take the next part of a file (with the mutex held): one is left
  // and a job is free for it.
  bool PartToTake() const { return parts_open_ && next_part_ < parts_ && !free_.empty(); }

  // Takes the next part of a file into a free job, queued in input order (with the mutex
  // held); the taker cuts and prepares it. Taking the last ends the reading.
  Job* TakePart(std::size_t worker) {
    Job* job = free_.back();
    free_.pop_back();
    Reset(*job);
    std::vector<PartMemory*>& spare = spare_memory_[worker];
    if (spare.empty()) {
      part_memory_.push_back(std::make_unique<PartMemory>());
      spare.push_back(part_memory_.back().get());
    }
    job->memory = spare.back();
    job->memory_owner = worker;
    spare.pop_back();
    job->part = next_part_++;
    job->parsed = false;
    job->sequence = sequences_++;
    queued_[job->sequence] = job;
    if (next_part_ == parts_) reading_done_ = true;
    if (in_.bytes_read)
      in_.bytes_read->store(std::min(in_.file_size, in_.rest_from + next_part_ * in_.part_bytes), std::memory_order_relaxed);
    return job;
  }

  // Parses a chunk, checks that its records have the columns of the first, finds its
  // first field that is not UTF-8 and cuts its rows into slices.
  // Gives a part's memory back to the worker that cut it (with the mutex held), once no
  // slice reads its records any more.
  void ReleaseMemory(Job& job) {
    if (job.memory == nullptr) return;
    spare_memory_[job.memory_owner].push_back(job.memory);
    job.memory = nullptr;
  }

  void Prepare(Job& job) {
    if (job.part) Cut(job);
    if (!job.parsed) {
      const ParsedChunk parsed = in_.reader->Parse(job.records());
      job.lines = parsed.lines;
      if (!parsed.ok) job.error = parsed.error;
    }
    const std::size_t columns = in_.columns;
    CsvBatch& batch = job.records();
    for (std::size_t i = job.skip; i < batch.size(); ++i) {
      const CsvBatch::Record& record = batch.record(i);
      if (record.field_count == columns) continue;
      job.error = CsvError{record.line, CsvError::kWholeRow,
                           std::to_string(record.field_count) + (record.field_count == 1 ? " field" : " fields") +
                               " where " + (in_.header ? "the header" : "the first row") + " has " +
                               std::to_string(columns)};
      batch.Truncate(i);
      break;
    }
    job.non_utf8 = FirstNonUtf8Field(batch);
    const std::size_t rows = batch.size() > job.skip ? batch.size() - job.skip : 0;
    job.rows = rows;
    const std::size_t per_slice = SliceRows();
    job.slice_count = rows == 0 ? 0 : 1 + (rows - 1) / per_slice;
    if (job.slices.size() < job.slice_count) job.slices.resize(job.slice_count);
    for (std::size_t i = 0; i < job.slice_count; ++i) job.slices[i].done = false;
    job.next_slice = 0;
  }

  // Cuts a part of the file into its chunk: the records from the first record boundary
  // after the part's start to the first after its end (csv_reader.h tells how). Whether
  // the part starts inside quotes waits for the quotes of the parts before it, which
  // their workers count first thing.
  void Cut(Job& job) {
    const std::size_t part = *job.part;
    const std::uint64_t start = std::min(in_.file_size, in_.rest_from + std::uint64_t{part} * in_.part_bytes);
    const std::size_t part_size = static_cast<std::size_t>(std::min<std::uint64_t>(in_.part_bytes, in_.file_size - start));
    std::string& bytes = job.memory->bytes;
    CsvBatch& batch = job.memory->batch;
    bytes.clear();
    // The byte after the part too (whether a CR at its end is a CR LF), and the bytes
    // where the record that the part ends in most often ends (a second read for them took
    // a read call per part).
    std::string problem = Append(bytes, start, part_size + 1 + kReadBeyondPart);
    const std::size_t in_part = std::min(part_size, bytes.size());
    const std::size_t quotes = QuotesIn(std::string_view(bytes).substr(0, in_part));
    bool inside;
    {
      std::unique_lock lock(mutex_);
      quotes_of_[part] = quotes;
      for (auto next = quotes_of_.begin(); next != quotes_of_.end() && next->first == parity_part_;
           next = quotes_of_.erase(next)) {
        start_inside_[parity_part_++] = parity_inside_;
        parity_inside_ ^= (next->second & 1) != 0;
      }
      parity_known_.notify_all();
      parity_known_.wait(lock, [&] { return parity_part_ > part || abort_; });
      inside = abort_ ? false : start_inside_[part];
      start_inside_.erase(part);
    }
    batch.Borrow({}, false);
    if (!problem.empty()) return Unreadable(job, problem);
    // The first part starts where the records read before the pipeline end.
    std::size_t begin = 0;
    if (part > 0) {
      RecordStartScan scan(inside);
      begin = scan.Next(std::string_view(bytes).substr(0, in_part));
      if (begin == std::string_view::npos) {
        if (!scan.ends_in_cr()) return;  // no record starts in the part: no chunk
        begin = in_part + (bytes.size() > in_part && bytes[in_part] == '\n');
      }
    }
    // The end: the first boundary after the part, read on until it comes, the input ends
    // or the record would be longer than any allowed (the parser then refuses it).
    std::size_t end = in_part;
    bool final = start + in_part >= in_.file_size;
    if (!final) {
      RecordStartScan scan(inside != (quotes % 2 != 0));
      for (std::size_t more = std::size_t{1} << 12;; more = std::min(more * 2, std::size_t{1} << 20)) {
        const std::size_t found = scan.Next(std::string_view(bytes).substr(end));
        if (found != std::string_view::npos) {
          end += found;
          break;
        }
        end = bytes.size();
        if (end - in_part > CsvReader::kMaxRecordBytes) break;
        const std::size_t had = bytes.size();
        problem = Append(bytes, start + had, more);
        if (!problem.empty()) return Unreadable(job, problem);
        if (bytes.size() == had) {  // the end of the file
          final = true;
          break;
        }
      }
    }
    begin = std::min(begin, end);
    batch.Borrow(std::string_view(bytes).substr(begin, end - begin), final);
  }

  // Appends up to `size` bytes of the file from `offset` (fewer at its end); a message
  // when it cannot.
  std::string Append(std::string& bytes, std::uint64_t offset, std::size_t size) const {
    const std::size_t had = bytes.size();
    bytes.resize(had + size);
    std::size_t got = 0;
    while (got < size) {
      const long long read = ReadAt(in_.file_fd, bytes.data() + had + got, size - got, offset + got);
      if (read < 0 && errno == EINTR) continue;
      if (read < 0) {
        bytes.resize(had + got);
        return std::string("cannot read the input: ") + std::strerror(errno);
      }
      if (read == 0) break;
      got += static_cast<std::size_t>(read);
    }
    bytes.resize(had + got);
    return "";
  }

  // The file cannot be read here: the rows before it are written, then the run stops at
  // the chunk's first line.
  static void Unreadable(Job& job, const std::string& problem) {
    job.records().Borrow({}, false);
    job.error = CsvError{1, 0, problem};
    job.parsed = true;
  }

  // The records of a slice. With one worker a chunk is one slice: there is no one to
  // share it with, and each slice costs a wake-up of the writer and back (on one core,
  // slices of kSliceRows took half again the context switches and a sixth more processor
  // time of the constant pass).
  std::size_t SliceRows() const {
    return in_.jobs <= 1 ? std::numeric_limits<std::size_t>::max() : std::max<std::size_t>(1, in_.slice_rows);
  }

  void Work(std::size_t worker_index) {
    auto made = in_.make_worker();
    if (const auto* message = std::get_if<std::string>(&made)) return Abort(*message);
    RowWorker& worker = *std::get<std::unique_ptr<RowWorker>>(made);
    const std::size_t per_slice = SliceRows();
    // The slice to run: `job` and `index`, when `claimed`. A worker that prepared a chunk
    // runs that chunk's slices next, while its records are in its cache (`own`); the
    // others take them only when they have nothing of their own. The next slice of its
    // own is claimed in the same hold of the lock that marks one done, so that the chunk
    // cannot be written and reused in between.
    Job* job = nullptr;
    std::size_t index = 0;
    bool claimed = false, own = false;
    while (true) {
      if (!claimed) {
        std::unique_lock lock(mutex_);
        // Done once the input is read and no chunk that is being prepared may bring slices.
        ++idle_;
        work_ready_.wait(lock, [&] {
          return !work_.empty() || PartToTake() || (reading_done_ && preparing_ == 0) || abort_;
        });
        --idle_;
        if (abort_) return;
        // A part of the file before another's slices: a chunk of its own keeps every
        // worker on rows without waking the others.
        const bool take_part = PartToTake();
        if (!take_part && work_.empty()) return;
        // Else the oldest chunk queued: the one that the writer needs first.
        const auto oldest = std::min_element(work_.begin(), work_.end(),
                                             [](const Job* a, const Job* b) { return a->sequence < b->sequence; });
        job = take_part ? TakePart(worker_index) : *oldest;
        if (!job->ready) {
          // The first worker to take a chunk prepares it; the others go on to the next.
          if (!take_part) work_.erase(oldest);
          ++preparing_;
          lock.unlock();
          Prepare(*job);
          lock.lock();
          --preparing_;
          job->ready = true;
          if (job->slice_count == 0) ReleaseMemory(*job);
          // Its slices after the first are there for any worker that has nothing to do.
          if (job->slice_count > 1) work_.push_front(job);
          // Woken: the idle workers, as many as there are slices besides the one this
          // worker takes, or all of them once the last chunk is prepared (so that they
          // can end).
          const bool last = reading_done_ && preparing_ == 0;
          const std::size_t wake = std::min(idle_, job->slice_count > 1 ? job->slice_count - 1 : 0);
          const bool writer_waits = writer_waits_for_ == job->sequence;
          own = job->slice_count > 0;
          if (own) claimed = Claim(*job, index);
          lock.unlock();
          if (last) {
            work_ready_.notify_all();
          } else {
            for (std::size_t i = 0; i < wake; ++i) work_ready_.notify_one();
          }
          if (writer_waits || last) job_done_.notify_one();
          if (!claimed) continue;
        } else {
          own = false;
          claimed = Claim(*job, index);
        }
      }
      Slice& slice = job->slices[index];
      slice.out.clear();
      slice.failures = CallFailures{};
      worker.spill_ = [this, job, index](std::string& out) { Spill(*job, index, out); };
      // Once much output waits for the writer, a slice hands its own over sooner.
      worker.spill_at_ = held_.load(std::memory_order_relaxed) > kHeldBytes ? kSpillWhenFull : kSpillBytes;
      const std::size_t begin = job->skip + index * per_slice;
      const CsvBatch& batch = job->records();
      const std::size_t end = begin + std::min(batch.size() - begin, per_slice);
      for (std::size_t i = begin; i < end; ++i)
        worker.AppendRow(batch, batch.record(i), in_.line_end, slice.out, slice.failures);
      bool writer_waits;
      {
        std::lock_guard lock(mutex_);
        slice.done.store(true, std::memory_order_release);
        if (++job->slices_done == job->slice_count) ReleaseMemory(*job);
        held_ += slice.out.size();
        largest_held_ = std::max(largest_held_, slice.out.size());
        largest_batch_ = std::max(largest_batch_, end - begin);
        writer_waits = writer_waits_for_ == job->sequence;
        claimed = own && Claim(*job, index);
        own = claimed;
      }
      if (writer_waits) job_done_.notify_one();
    }
  }

  // Takes the next slice of a prepared chunk, if one is left (with the mutex held); the
  // chunk leaves the queue with its last.
  bool Claim(Job& job, std::size_t& index) {
    if (job.next_slice >= job.slice_count) return false;
    index = job.next_slice++;
    if (job.next_slice == job.slice_count && job.slice_count > 1)
      work_.erase(std::find(work_.begin(), work_.end(), &job));
    return true;
  }

  // A slice's output before the slice ends: written by its worker itself once every
  // slice before it is written (the writer then waits for this slice and writes nothing),
  // so that the output keeps the input's order.
  void Spill(Job& job, std::size_t index, std::string& out) {
    {
      std::unique_lock lock(mutex_);
      largest_held_ = std::max(largest_held_, out.size());
      turn_.wait(lock, [&] { return (writing_job_ == job.sequence && writing_slice_ == index) || abort_; });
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
    std::string pending;  // slices' output gathered into writes of some size
    auto flush = [&] {
      const bool ok = WriteAll(in_.out_fd, pending, error);
      pending.clear();
      return ok;
    };
    std::uint64_t lines_before = 0;  // the line ends of the chunks written so far
    // The chunk written last: freed in the same hold of the lock that takes the next, so
    // that the writer, on whom every chunk waits, takes the lock once a chunk.
    Job* written = nullptr;
    for (std::uint64_t next = 0;; ++next) {
      Job* job = nullptr;
      bool freed_for_part = false;
      {
        std::unique_lock lock(mutex_);
        if (written != nullptr) {
          free_.push_back(written);
          // A worker that waits may take the next part into it.
          freed_for_part = parts_open_ && idle_ > 0;
        }
        writer_waits_for_ = next;
        job_done_.wait(lock, [&] {
          const auto found = queued_.find(next);
          return (found != queued_.end() && found->second->ready) || abort_ || (reading_done_ && next == sequences_);
        });
        writer_waits_for_ = kNone;
        const auto found = queued_.find(next);
        if (!abort_ && found != queued_.end()) {
          job = found->second;
          queued_.erase(found);
        }
      }
      if (written != nullptr) {
        job_free_.notify_one();
        if (freed_for_part) work_ready_.notify_one();
        written = nullptr;
      }
      if (job == nullptr) {
        if (!flush()) return WriteFailed(error);
        return;
      }
      CallFailures failures;
      for (std::size_t index = 0; index < job->slice_count; ++index) {
        Slice& slice = job->slices[index];
        int spilled = 0;
        bool ready = slice.done.load(std::memory_order_acquire);
        if (!ready) {
          // Its worker may write in the meantime: what came before goes out first.
          if (!flush()) return WriteFailed(error);
          std::unique_lock lock(mutex_);
          writing_job_ = next;
          writing_slice_ = index;
          turn_.notify_all();
          writer_waits_for_ = next;
          job_done_.wait(lock, [&] { return slice.done || abort_; });
          writer_waits_for_ = kNone;
          writing_job_ = kNone;
          spilled = spill_error_;
          ready = slice.done && !abort_;
        }
        if (spilled != 0) return WriteFailed(spilled);
        if (!ready) return;
        if (pending.empty() && slice.out.size() >= kWrittenAsItIs) {
          if (!WriteAll(in_.out_fd, slice.out, error)) return WriteFailed(error);
        } else {
          pending += slice.out;
          if (pending.size() >= kSpillBytes && !flush()) return WriteFailed(error);
        }
        failures.Merge(slice.failures);
        held_ -= slice.out.size();
        if (slice.out.capacity() > kKeptSliceBytes) std::string().swap(slice.out);
      }
      outcome_.rows += job->rows;
      if (failures.any()) failures.row += lines_before;
      outcome_.failures.Merge(failures);
      if (job->non_utf8 && !outcome_.non_utf8) {
        outcome_.non_utf8 = job->non_utf8;
        outcome_.non_utf8->line += lines_before;
      }
      if (in_.rows_written) in_.rows_written->store(outcome_.rows, std::memory_order_relaxed);
      if (job->error) {
        if (!flush()) return WriteFailed(error);
        outcome_.input_error = job->error;
        outcome_.input_error->line += lines_before;
        return Abort("");  // the chunks after it are not written
      }
      lines_before += job->lines;
      written = job;
    }
  }

  void WriteFailed(int error) {
    outcome_.broken_pipe = error == EPIPE;
    outcome_.output_error = std::string("cannot write the output: ") + std::strerror(error);
    Abort("");
  }

  PipelineInput in_;
  std::vector<std::unique_ptr<Job>> pool_;
  // The memory of the parts, and each worker's that no part holds.
  std::vector<std::unique_ptr<PartMemory>> part_memory_;
  std::vector<std::vector<PartMemory*>> spare_memory_;
  std::mutex mutex_;
  std::condition_variable work_ready_, job_free_, job_done_, turn_, parity_known_;
  std::vector<Job*> free_;
  std::deque<Job*> work_;
  std::map<std::uint64_t, Job*> queued_;  // by sequence, until the writer takes them
  std::uint64_t sequences_ = 0;
  bool reading_done_ = false;
  bool abort_ = false;
  std::size_t preparing_ = 0;  // chunks that workers are preparing
  std::size_t idle_ = 0;       // workers waiting for work
  // A file's parts: how many, the next to hand out, the quotes counted in parts
  // whose start is not yet known to be inside quotes or not, and what is known: the parts
  // before parity_part_ are counted and folded, the part parity_part_ starts inside quotes
  // when parity_inside_, and start_inside_ holds that for the parts not yet cut.
  std::size_t parts_ = 0, next_part_ = 0;
  bool parts_open_ = false;  // the first chunk is queued: workers take the parts
  std::map<std::size_t, std::size_t> quotes_of_;
  std::size_t parity_part_ = 0;
  bool parity_inside_ = false;
  std::map<std::size_t, bool> start_inside_;
  // The slice that the writer waits for, when it waits for one.
  static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t writing_job_ = kNone;
  // The chunk whose preparation or slice the writer waits for: only its worker wakes it.
  std::uint64_t writer_waits_for_ = kNone;
  std::size_t writing_slice_ = 0;
  std::atomic<std::size_t> held_{0};  // the output of slices done and not yet written
  int spill_error_ = 0;        // a worker's write failed (errno)
  std::size_t largest_held_ = 0, largest_batch_ = 0;
  PipelineOutcome outcome_;
};

}  // namespace

PipelineOutcome RunPipeline(PipelineInput input) {
  if (!input.leave_buffers) return Pipeline(std::move(input)).Run();
  // Kept until the process ends (one run at a time: the program's own).
  static std::vector<std::unique_ptr<Pipeline>> left;
  left.push_back(std::make_unique<Pipeline>(std::move(input)));
  return left.back()->Run();
}

}  // namespace lorvane::cli
