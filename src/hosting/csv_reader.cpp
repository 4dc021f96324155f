/*
 * Splits a byte stream into CSV records through one fixed buffer that is refilled once every byte
 * in it has been used. Read loops over ReadRecord, which appends a record's text, field spans and
 * record entry to the batch, or takes its bytes and fields back out when the record fails. The
 * scanning code, Fill and EndLine share pos_ and end_, the bounds of the unread bytes, so a byte
 * is looked at only while pos_ is below end_ or after Fill succeeded. The first error is kept, and
 * Fill reads nothing more after it.
 */
#include "hosting/csv_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lorvane {

namespace {
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
}  // namespace

// The first byte of [p, stop) that ends a run of unquoted field text, or stop. Sixteen
// bytes at a time where the processor allows: this scan is most of the reader's work.
const unsigned char* CsvReader::FindSpecial(const unsigned char* p, const unsigned char* stop) const {
#if defined(__SSE2__)
  const __m128i separator = _mm_set1_epi8(separator_), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                quote = _mm_set1_epi8('"');
  // Only whole blocks of 16 are loaded, so that no load reaches past stop; the byte loop below
  // takes the remaining 15 or fewer.
  for (; stop - p >= 16; p += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, separator), _mm_cmpeq_epi8(chunk, cr)),
                                      _mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, quote)));
    const int mask = _mm_movemask_epi8(hits);
    // Bit i of the mask stands for byte i, so the lowest set bit is the first hit: hits at bytes 5
    // and 9 give 0x220 and p + 5. A zero mask must not get here, since __builtin_ctz is undefined
    // for it.
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  while (p < stop && !special_[*p]) ++p;
  return p;
}

CsvReader::CsvReader(int fd, char separator) : fd_(fd), separator_(separator), buffer_(kBufferBytes) {
  // The same four bytes as the vectors in FindSpecial; were they to differ, a byte would count as
  // special or not depending on where it falls in a block. The index goes through unsigned char
  // because a plain char may be negative.
  for (const char c : {separator, '\r', '\n', '"'}) special_[static_cast<unsigned char>(c)] = true;
}

// Overwrites the buffer from its start, so it is called only when pos_ has reached end_, and
// pointers into the buffer hold other bytes afterwards.
bool CsvReader::Fill() {
  if (eof_ || !error_.message.empty()) return false;
  pos_ = end_ = 0;
  // The first block is read until it holds the three bytes of a byte order mark, or the
  // input ends, so that a mark split over two reads of a pipe is still seen.
  const std::size_t want = started_ ? 1 : 3;
  while (end_ < want) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0) {
      // A signal interrupted the read before any byte came; it is tried again.
      if (errno == EINTR) continue;
      Fail(line_, 0, std::string("cannot read the input: ") + std::strerror(errno));
      return false;
    }
    if (got == 0) {
      eof_ = true;
      break;
    }
    end_ += static_cast<std::size_t>(got);
    bytes_read_ += static_cast<std::uint64_t>(got);
  }
  if (!started_) {
    started_ = true;
    if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
      bom_ = true;
      pos_ = 3;
    }
  }
  return pos_ < end_;
}

bool CsvReader::Fail(std::uint64_t line, std::size_t field, std::string message) {
  if (error_.message.empty()) error_ = CsvError{line, field, std::move(message)};
  return false;
}

// `first` is a line end that pos_ has already passed. After a CR the next byte may lie in the next
// block, hence the Fill: a CR LF split over two blocks still counts as one line end. A read error
// met here does not spoil the record just ended; it is reported by the next ReadRecord.
void CsvReader::EndLine(char first) {
  bool crlf = false;
  if (first == '\r' && (pos_ < end_ || Fill()) && buffer_[pos_] == '\n') {
    ++pos_;
    crlf = true;
  }
  if (!line_end_seen_) crlf_ = crlf;
  line_end_seen_ = true;
  ++line_;
}

CsvReader::RecordStatus CsvReader::ReadRecord(CsvBatch& batch) {
  // Fill returns false both at the end and on an error; only the stored message tells them apart.
  auto failed = [&] { return error_.message.empty() ? RecordStatus::kEnd : RecordStatus::kError; };
  if (pos_ == end_ && !Fill()) return failed();
  if (buffer_[pos_] == '\n' || buffer_[pos_] == '\r') {
    EndLine(buffer_[pos_++]);
    return RecordStatus::kBlank;
  }
  // Kept apart because line_ moves on inside quoted fields that hold line breaks.
  const std::uint64_t start_line = line_;
  const std::size_t first_field = batch.fields_.size();
  const std::size_t first_byte = batch.bytes_.size();
  // The limit covers the whole record, all its fields together, and is checked right after each
  // piece is added, so an overlong record stops growing within one block.
  auto append = [&](const char* begin, std::size_t size, std::size_t field) {
    batch.bytes_.append(begin, size);
    if (batch.bytes_.size() - first_byte > kMaxRecordBytes)
      return Fail(start_line, field, "the row is longer than " + std::to_string(kMaxRecordBytes >> 20) + " MiB");
    return true;
  };
  // records_ needs no cutting back, as a record is entered there only once it is complete.
  auto refuse = [&] {
    batch.bytes_.resize(first_byte);
    batch.fields_.resize(first_field);
    return RecordStatus::kError;
  };

  // One field per turn. The row a,"b""c" gives the bytes ab"c with the spans (0, 1) and (1, 3).
  for (std::size_t field = 0;; ++field) {
    const std::size_t offset = batch.bytes_.size();
    bool input_ended = false;
    if (pos_ == end_ && !Fill()) {
      if (!error_.message.empty()) return refuse();
      input_ended = true;  // an empty last field after a separator
    } else if (buffer_[pos_] == '"') {
      const std::uint64_t quote_line = line_;
      ++pos_;
      while (true) {
        if (pos_ == end_ && !Fill()) {
          if (error_.message.empty())
            Fail(quote_line, field, "a quoted field is not closed before the end of the input");
          return refuse();
        }
        const char* begin = buffer_.data() + pos_;
        const auto* quote = static_cast<const char*>(std::memchr(begin, '"', end_ - pos_));
        const std::size_t run = quote ? static_cast<std::size_t>(quote - begin) : end_ - pos_;
        // Counting LF alone makes a CR LF inside quotes one line.
        for (std::size_t i = 0; i < run; ++i) line_ += begin[i] == '\n';
        if (!append(begin, run, field)) return refuse();
        pos_ += run;
        // The block ended inside the quotes; the run is already copied, so the buffer may be
        // refilled.
        if (!quote) continue;
        ++pos_;  // the quote: a doubled one stands for itself, a single one closes the field
        // What follows the quote decides its meaning and may be in the next block. At the end of
        // the input the quote closes the field.
        if (pos_ == end_ && !Fill()) {
          if (!error_.message.empty()) return refuse();
          input_ended = true;
          break;
        }
        if (buffer_[pos_] != '"') break;
        batch.bytes_.push_back('"');
        ++pos_;
      }
      if (!input_ended) {
        const char next = buffer_[pos_];
        if (next != separator_ && next != '\n' && next != '\r') {
          Fail(line_, field, "text after the closing quote of a field (a quote inside quotes is written twice)");
          return refuse();
        }
      }
    } else {
      // A field may span blocks: each turn copies the run up to a special byte or the block's end,
      // and only the latter leads to a Fill.
      while (true) {
        const auto* begin = reinterpret_cast<const unsigned char*>(buffer_.data() + pos_);
        const auto* stop = reinterpret_cast<const unsigned char*>(buffer_.data() + end_);
        const unsigned char* p = FindSpecial(begin, stop);
        if (!append(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(p - begin), field))
          return refuse();
        pos_ += static_cast<std::size_t>(p - begin);
        if (pos_ < end_) break;
        if (!Fill()) {
          if (!error_.message.empty()) return refuse();
          input_ended = true;
          break;
        }
      }
      // FindSpecial stops at quotes too, just so that this check sees them.
      if (!input_ended && buffer_[pos_] == '"') {
        Fail(line_, field, "a quote inside a field that does not start with one (quote the whole field and write the quote twice)");
        return refuse();
      }
    }
    batch.fields_.push_back(CsvBatch::Field{offset, batch.bytes_.size() - offset});
    if (input_ended) break;
    const char next = buffer_[pos_++];
    if (next == separator_) continue;
    EndLine(next);
    break;
  }
  batch.records_.push_back(CsvBatch::Record{start_line, first_field, batch.fields_.size() - first_field});
  return RecordStatus::kRecord;
}

// The limits are checked before each record, so the last one may carry the batch past max_bytes.
// max_records counts this call's records only, while max_bytes counts all text in the batch, so a
// full batch takes no more until it is cleared.
CsvReader::Status CsvReader::Read(CsvBatch& batch, std::size_t max_records, std::size_t max_bytes) {
  std::size_t appended = 0;
  while (appended < max_records && batch.byte_size() < max_bytes) {
    switch (ReadRecord(batch)) {
      case RecordStatus::kRecord: ++appended; break;
      case RecordStatus::kBlank: break;
      // Records read just before the end are handed over first; the next call then gives kEnd.
      case RecordStatus::kEnd: return appended > 0 ? Status::kRecords : Status::kEnd;
      case RecordStatus::kError: return Status::kError;
    }
  }
  return Status::kRecords;
}

}  // namespace lorvane
