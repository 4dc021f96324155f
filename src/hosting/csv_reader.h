// Reads CSV records (RFC 4180) from a file descriptor in large blocks, a batch at a time,
// so that memory stays the same whatever the number of rows.
//
//   name,city                     fields separated by ',' (by a tab with --tsv)
//   "Smith, Anna","New
//   York"                         a quoted field may hold separators and line breaks
//   "say ""hi""",                 a doubled quote inside quotes stands for one; an
//                                 empty field after the last separator
//
// Lines end in LF, CR LF or CR; the last line may have no line end; empty lines are
// skipped (an empty one-column value is written ""). A UTF-8 byte order mark at the start
// is skipped and remembered. Bytes pass through as they are: the reader does not decode.
// A quote inside an unquoted field, text after a closing quote and a quoted field that is
// never closed are errors, reported with the line and the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

// A run of records: the fields' bytes (quotes removed) held together, so that a batch is
// reused from row to row without allocating per field.
class CsvBatch {
 public:
  struct Record {
    std::uint64_t line;       // the line the record starts on, from 1
    std::size_t first_field;  // index into the batch's fields
    std::size_t field_count;
  };

  void Clear() {
    bytes_.clear();
    fields_.clear();
    records_.clear();
  }
  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const Record& record(std::size_t index) const { return records_[index]; }
  std::string_view field(const Record& record, std::size_t column) const {
    const Field& f = fields_[record.first_field + column];
    return std::string_view(bytes_).substr(f.offset, f.size);
  }
  std::size_t byte_size() const { return bytes_.size(); }
  // Keeps the first `count` records.
  void Truncate(std::size_t count) { records_.resize(count); }

 private:
  friend class CsvReader;
  struct Field {
    std::size_t offset;
    std::size_t size;
  };
  std::string bytes_;
  std::vector<Field> fields_;
  std::vector<Record> records_;
};

struct CsvError {
  static constexpr std::size_t kWholeRow = static_cast<std::size_t>(-1);
  std::uint64_t line = 0;  // from 1
  std::size_t field = 0;   // from 0, or kWholeRow
  std::string message;
};

class CsvReader {
 public:
  // A record longer than this is refused rather than held in memory.
  static constexpr std::size_t kMaxRecordBytes = std::size_t{256} << 20;

  CsvReader(int fd, char separator);
  CsvReader(const CsvReader&) = delete;  // it owns the position in its descriptor
  CsvReader& operator=(const CsvReader&) = delete;

  enum class Status { kRecords, kEnd, kError };
  // Appends records to `batch` until it holds `max_records` of them or `max_bytes` of
  // field text. kRecords when it appended any; kEnd at the end of the input; kError with
  // error() set (the records before the bad one stay in the batch).
  Status Read(CsvBatch& batch, std::size_t max_records, std::size_t max_bytes);

  const CsvError& error() const { return error_; }
  // Bytes taken from the descriptor so far.
  std::uint64_t bytes_read() const { return bytes_read_; }
  bool had_byte_order_mark() const { return bom_; }
  // Whether the first record ended in CR LF (so that the output can end its lines alike).
  bool first_line_end_is_crlf() const { return crlf_; }

 private:
  enum class RecordStatus { kRecord, kBlank, kEnd, kError };
  RecordStatus ReadRecord(CsvBatch& batch);
  bool Fill();  // more bytes into the buffer; false at the end of the input or on error
  bool Fail(std::uint64_t line, std::size_t field, std::string message);
  void EndLine(char first);
  const unsigned char* FindSpecial(const unsigned char* p, const unsigned char* stop) const;

  int fd_;
  char separator_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  bool started_ = false;
  bool bom_ = false;
  bool crlf_ = false;
  bool line_end_seen_ = false;
  std::uint64_t line_ = 1;
  std::uint64_t bytes_read_ = 0;
  CsvError error_;
  // Which bytes end a run of ordinary field text: the separator, CR, LF, the quote.
  bool special_[256] = {};
};

}  // namespace lorvane
