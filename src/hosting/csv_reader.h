// Reads CSV records (RFC 4180) from a file descriptor in chunks that end at record
// boundaries, so that memory stays the same whatever the number of rows and so that
// chunks can be parsed on several threads at once.
//
//   name,city                     fields separated by ',' (by a tab with --tsv)
//   "Smith, Anna","New
//   York"                         a quoted field may hold separators and line breaks
//   "say ""hi""",                 a doubled quote inside quotes stands for one; an
//                                 empty field after the last separator
//
// Lines end in LF, CR LF or CR (inside quoted fields too); the last line may have no line
// end; empty lines are skipped (an empty one-column value is written ""). A UTF-8 byte
// order mark at the start is skipped and remembered. Bytes pass through as they are: the
// reader does not decode. A quote inside an unquoted field, text after a closing quote and
// a quoted field that is never closed are errors, reported with the line and the field.
//
// One thread at a time:
//   CsvReader reader(fd, ',');
//   CsvBatch batch;
//   while (reader.Read(batch) == CsvReader::Status::kRecords) { ... batch.field(batch.record(i), c) ... }
// Several threads: one calls ReadChunk (cheap: it finds the last record boundary of a
// block, quotes resolved), others ParseCsvChunk on what it gave; the line numbers of a
// chunk's records and errors then count from the chunk's start (ParsedChunk::lines says
// how many lines it holds, for the chunks after it).
// A regular file is instead cut into parts that the workers read at their own offsets:
// see QuotesIn and RecordStartScan.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lorvane {

// How the parser finds the end of a run of plain field text: sixteen bytes at a time
// where the processor allows, or byte by byte (the plain way, compared with the other in
// tests).
enum class CsvScan { kWide, kPlain };

// One chunk of input and its records. A field is read where it stands in the chunk; only
// a quoted field with a doubled quote is copied, once, with its quotes halved.
class CsvBatch {
 public:
  // Offsets and sizes within a chunk fit in 32 bits (a chunk holds at most two of the
  // longest records): half the memory that the parser writes per row.
  struct Record {
    std::uint64_t line;         // the line the record starts on, from 1
    std::uint32_t first_field;  // index into the batch's fields
    std::uint32_t field_count;
    std::uint32_t raw_offset;  // the record's bytes in the chunk, without its line end
    std::uint32_t raw_size;
    // Whether AppendCsvField, writing the fields one after another with the separator
    // between them, gives exactly the record's bytes (the common case: no field quoted
    // that need not be), so that a copy of the bytes writes the record.
    bool raw_as_written;
  };

  void Clear() {
    bytes_.clear();
    borrowed_ = {};
    borrowing_ = false;
    unescaped_.clear();
    field_count_ = record_count_ = 0;
    first_non_utf8_record_ = kNoRecord;
    final_ = false;
  }
  // Makes `bytes` (whole records, held elsewhere for as long as the batch is read) the
  // chunk to parse, without a copy; `final` when the input ends with them.
  void Borrow(std::string_view bytes, bool final) {
    Clear();
    borrowed_ = bytes;
    borrowing_ = true;
    final_ = final;
  }
  std::size_t size() const { return record_count_; }
  bool empty() const { return record_count_ == 0; }
  const Record& record(std::size_t index) const { return records_[index]; }
  std::string_view field(const Record& record, std::size_t column) const {
    const Field& f = fields_[record.first_field + column];
    return (f.unescaped ? std::string_view(unescaped_) : input()).substr(f.offset, f.size);
  }
  // Whether a field was read unquoted and is ASCII: then it is written as it was read
  // (AppendCsvField changes nothing) and decodes unit for unit.
  bool plain_ascii(const Record& record, std::size_t column) const {
    return fields_[record.first_field + column].plain_ascii;
  }
  std::string_view raw(const Record& record) const {
    return input().substr(record.raw_offset, record.raw_size);
  }
  // The input bytes of the chunk.
  std::size_t byte_size() const { return input().size(); }
  // Keeps the first `count` records.
  void Truncate(std::size_t count) { record_count_ = std::min(count, record_count_); }
  // The first record with a field whose bytes are not UTF-8 (hosting/utf8_check.h), which
  // the parser checks while the field is in its cache; kNoRecord when there is none (or
  // the batch is not parsed yet).
  static constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);
  std::size_t first_non_utf8_record() const {
    return first_non_utf8_record_ < record_count_ ? first_non_utf8_record_ : kNoRecord;
  }

 private:
  friend class CsvReader;
  friend struct CsvChunkParser;
  struct Field {
    std::uint32_t offset;  // into bytes_, or into unescaped_ when `unescaped`
    std::uint32_t size;
    bool unescaped;
    bool plain_ascii;
  };
  std::string_view input() const { return borrowing_ ? borrowed_ : std::string_view(bytes_); }
  std::string bytes_;  // the chunk, when the batch holds it itself
  std::string_view borrowed_;
  bool borrowing_ = false;
  std::string unescaped_;
  // The first field_count_ and record_count_ entries hold this chunk's; the arrays only
  // grow, so that adding one is a store (push_back costs a call per field there), and
  // what they grow by is not cleared, so that only the entries written touch memory (a
  // vector's resize cleared a third more than a part's records used, every page of it
  // a page fault).
  template <class T>
  struct Entries {
    std::unique_ptr<T[]> data;
    std::size_t capacity = 0;
    const T& operator[](std::size_t index) const { return data[index]; }
  };
  Entries<Field> fields_;
  Entries<Record> records_;
  std::size_t field_count_ = 0, record_count_ = 0;
  std::size_t first_non_utf8_record_ = kNoRecord;
  template <class T>
  static void Add(Entries<T>& entries, std::size_t& count, const T& entry) {
    if (count == entries.capacity) {
      const std::size_t capacity = entries.capacity * 2 + 64;
      auto grown = std::make_unique_for_overwrite<T[]>(capacity);
      std::copy_n(entries.data.get(), count, grown.get());
      entries.data = std::move(grown);
      entries.capacity = capacity;
    }
    entries.data[count++] = entry;
  }
  bool final_ = false;  // the chunk ends where the input ends
};

struct CsvError {
  static constexpr std::size_t kWholeRow = static_cast<std::size_t>(-1);
  std::uint64_t line = 0;  // from 1
  std::size_t field = 0;   // from 0, or kWholeRow
  std::string message;
};

// What parsing a chunk gave, besides its records.
struct ParsedChunk {
  bool ok = true;
  CsvError error;           // when not ok; the records before the bad one stay
  std::uint64_t lines = 0;  // line ends in the chunk (the blank lines' and quoted ones' too)
  enum class LineEnd { kNone, kLf, kCrLf, kCr } first_line_end = LineEnd::kNone;
};

// Parses the records of a chunk that ReadChunk gave; `first_line` is the number of its
// first line (1, or counted from the chunks before when they are known).
ParsedChunk ParseCsvChunk(CsvBatch& batch, char separator, std::uint64_t first_line = 1,
                          CsvScan scan = CsvScan::kWide);

class CsvReader {
 public:
  // A record longer than this is refused rather than held in memory.
  static constexpr std::size_t kMaxRecordBytes = std::size_t{256} << 20;
  // The input is taken in chunks of about this size: large enough that handing a chunk
  // between threads costs nothing next to its rows, small enough that every worker of a
  // file of a few megabytes gets several.
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 17;

  CsvReader(int fd, char separator, std::size_t chunk_bytes = kChunkBytes, CsvScan scan = CsvScan::kWide);
  CsvReader(const CsvReader&) = delete;  // it owns the position in its descriptor
  CsvReader& operator=(const CsvReader&) = delete;

  enum class Status { kRecords, kEnd, kError };
  // Replaces what `batch` holds with the records of the next chunk (the chunks after it
  // when it has only empty lines). kRecords when it holds any; kEnd at the end of the
  // input; kError with error() set (the records before the bad one stay in the batch).
  Status Read(CsvBatch& batch);

  // Replaces what `batch` holds with the next chunk's bytes, not yet parsed: kRecords when
  // it holds any, kEnd at the end of the input, kError when the input cannot be read
  // (error() names the first line of the chunk that was not read, line 1 of its own).
  Status ReadChunk(CsvBatch& batch);

  // Parses a chunk that ReadChunk gave, as Read would (safe on any thread: it reads
  // nothing of the reader's position).
  ParsedChunk Parse(CsvBatch& batch, std::uint64_t first_line = 1) const {
    return ParseCsvChunk(batch, separator_, first_line, scan_);
  }

  const CsvError& error() const { return error_; }
  // Bytes taken from the descriptor so far.
  std::uint64_t bytes_read() const { return bytes_read_; }
  // Bytes of the input up to the end of the last chunk given (a byte order mark among
  // them): where the next chunk starts, a record boundary.
  std::uint64_t bytes_given() const { return bytes_read_ - carry_.size(); }
  // Line ends in what Read has parsed so far.
  std::uint64_t lines_read() const { return line_ - 1; }
  bool had_byte_order_mark() const { return bom_; }
  // Whether the first line end of the input (in what Read has parsed) is CR LF, so that
  // the output can end its lines alike.
  bool first_line_end_is_crlf() const { return first_line_end_ == ParsedChunk::LineEnd::kCrLf; }

 private:
  bool Fill(std::string& bytes, std::size_t want);
  std::size_t LastRecordEnd(const std::string& bytes);

  int fd_;
  char separator_;
  std::size_t chunk_bytes_;
  CsvScan scan_;
  std::string carry_;  // the bytes after the last chunk's last record
  std::size_t quotes_ = 0, quotes_counted_ = 0;  // quotes in the chunk being gathered
  bool eof_ = false;
  bool started_ = false;
  bool done_ = false;
  bool bom_ = false;
  ParsedChunk::LineEnd first_line_end_ = ParsedChunk::LineEnd::kNone;
  std::uint64_t line_ = 1;
  std::uint64_t bytes_read_ = 0;
  CsvError error_;
};

// Cutting a file into chunks on several threads at once: each part of it counts its own
// quotes (QuotesIn), the parities of the parts before one tell whether it starts inside
// a quoted field (an odd number of quotes before it, from a record boundary), and a
// RecordStartScan from the part's start finds where its first record begins: where the
// chunk before it ends and its own starts, the same place from either side, so that a
// line break inside quotes is never a cut. A part without a record boundary gives no
// chunk: the record that spans it belongs to the chunk before.
//
//   part k:  [start_k, start_k+1)   chunk k:  [first boundary after start_k, first boundary after start_k+1)
//
// In an invalid input (a stray quote) the parity misjudges the places after the stray
// quote, but the chunk that holds it is refused before any place it misjudged.

// The quotes in `bytes`.
std::size_t QuotesIn(std::string_view bytes);

// Finds the first record boundary (just after a line end that is outside quotes) in bytes
// that come in pieces: a part of a file and what follows it.
class RecordStartScan {
 public:
  explicit RecordStartScan(bool inside_quotes) : inside_quotes_(inside_quotes) {}
  // Scans the bytes after those scanned so far: the offset in them just after the first
  // line end outside quotes, or npos when no line end ends in them yet (a CR at their end
  // waits for the byte after it, which may be the LF of a CR LF).
  std::size_t Next(std::string_view bytes);
  // Whether the bytes scanned so far end in a CR outside quotes: at the end of the input,
  // the boundary is where they end.
  bool ends_in_cr() const { return after_cr_; }

 private:
  bool inside_quotes_;
  bool after_cr_ = false;
};

}  // namespace lorvane
