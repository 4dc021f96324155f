#include "hosting/csv_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hosting/utf8_check.h"

namespace lorvane {

namespace {

bool StartsWithByteOrderMark(const char* p, std::size_t size) {
  return size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0;
}

std::string TooLong(std::size_t max_bytes) {
  return "the row is longer than " + std::to_string(max_bytes >> 20) + " MiB";
}

// The bytes that end a run of plain field text: the separator, CR, LF, the quote.
class RunEnds {
 public:
  explicit RunEnds(char separator) : separator_(separator) {
    for (const char c : {separator, '\r', '\n', '"'}) table_[static_cast<unsigned char>(c)] = true;
  }

  // The first byte of [p, stop) that ends a run, or stop; `ascii` false when a byte of
  // the run before it is beyond ASCII.
  template <CsvScan kScan>
  const char* Find(const char* p, const char* stop, bool& ascii) const {
    unsigned high = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: byte by byte, a constant formula over short fields took a
    // quarter more time (alternated runs on the benchmark's names file).
    if constexpr (kScan == CsvScan::kWide) {
      const __m128i separator = _mm_set1_epi8(separator_), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                    quote = _mm_set1_epi8('"');
      for (; stop - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, separator), _mm_cmpeq_epi8(chunk, cr)),
                                          _mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, quote)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        const auto top_bits = static_cast<unsigned>(_mm_movemask_epi8(chunk));
        if (mask != 0) {
          const int at = __builtin_ctz(mask);
          ascii = (high | (top_bits & ((1u << at) - 1))) == 0;
          return p + at;
        }
        high |= top_bits;
      }
    }
#endif
    for (; p < stop && !table_[static_cast<unsigned char>(*p)]; ++p) high |= static_cast<unsigned char>(*p) & 0x80u;
    ascii = high == 0;
    return p;
  }

 private:
  char separator_;
  bool table_[256] = {};
};

// Line breaks in [p, stop): LF, CR LF and a lone CR each count one.
std::uint64_t LineBreaks(const char* p, const char* stop) {
  std::uint64_t breaks = 0;
  for (; p < stop; ++p) breaks += *p == '\n' || (*p == '\r' && (p + 1 == stop || p[1] != '\n'));
  return breaks;
}

}  // namespace

// Parses a chunk in one pass. Fields are recorded where they stand; the batch is only
// appended to, so that a refused record leaves the ones before it as they were.
struct CsvChunkParser {
  static CsvBatch::Field Field(std::size_t offset, std::size_t size, bool unescaped, bool plain_ascii) {
    return CsvBatch::Field{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size), unescaped, plain_ascii};
  }

  template <CsvScan kScan>
  static ParsedChunk Parse(CsvBatch& batch, char separator, std::uint64_t first_line) {
    ParsedChunk result;
    const RunEnds run_ends(separator);
    const std::string_view input = batch.input();
    const char* const begin = input.data();
    const char* const end = begin + input.size();
    const char* p = begin;
    std::uint64_t line = first_line;
    auto end_line = [&] {  // p at the CR or LF that ends a line
      ParsedChunk::LineEnd kind = ParsedChunk::LineEnd::kLf;
      if (*p == '\r') kind = p + 1 < end && p[1] == '\n' ? (++p, ParsedChunk::LineEnd::kCrLf) : ParsedChunk::LineEnd::kCr;
      ++p;
      ++line;
      if (result.first_line_end == ParsedChunk::LineEnd::kNone) result.first_line_end = kind;
    };
    auto fail = [&](std::uint64_t at, std::size_t field, std::string message) {
      result.ok = false;
      result.error = CsvError{at, field, std::move(message)};
    };

    while (p < end) {
      if (*p == '\n' || *p == '\r') {
        end_line();
        continue;
      }
      const char* const record_start = p;
      const std::uint64_t start_line = line;
      const std::size_t first_field = batch.field_count_;
      const std::size_t first_unescaped = batch.unescaped_.size();
      bool as_written = true;
      const char* raw_end = nullptr;
      for (std::size_t field = 0;; ++field) {
        CsvBatch::Field f{};
        bool ascii = false;
        if (p < end && *p == '"') {
          const std::uint64_t quote_line = line;
          const char* const content = ++p;
          bool doubled = false;
          std::size_t unescaped_start = 0;
          const char* closing;
          while (true) {
            const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
            line += LineBreaks(p, quote ? quote : end);
            if (quote == nullptr) {
              if (batch.final_) fail(quote_line, field, "a quoted field is not closed before the end of the input");
              else fail(start_line, field, TooLong(CsvReader::kMaxRecordBytes));
              return Refuse(batch, first_field, first_unescaped, line, first_line, result);
            }
            if (quote + 1 < end && quote[1] == '"') {  // a doubled quote stands for one
              if (!doubled) unescaped_start = batch.unescaped_.size();
              doubled = true;
              batch.unescaped_.append(p, static_cast<std::size_t>(quote + 1 - p));
              p = quote + 2;
              continue;
            }
            if (doubled) batch.unescaped_.append(p, static_cast<std::size_t>(quote - p));
            closing = quote;
            p = quote + 1;
            break;
          }
          f = doubled ? Field(unescaped_start, batch.unescaped_.size() - unescaped_start, true, false)
                      : Field(static_cast<std::size_t>(content - begin), static_cast<std::size_t>(closing - content), false,
                              false);
          // The writer quotes a field only when it must; a field quoted without need is
          // written otherwise than it was read.
          const bool must_quote = doubled || StartsWithByteOrderMark(content, static_cast<std::size_t>(closing - content)) ||
                                  run_ends.Find<kScan>(content, closing, ascii) != closing;
          as_written = as_written && must_quote;
          if (p < end && *p != separator && *p != '\n' && *p != '\r') {
            fail(line, field, "text after the closing quote of a field (a quote inside quotes is written twice)");
            return Refuse(batch, first_field, first_unescaped, line, first_line, result);
          }
        } else {
          const char* const stop = run_ends.Find<kScan>(p, end, ascii);
          if (stop < end && *stop == '"') {
            fail(line, field,
                 "a quote inside a field that does not start with one (quote the whole field and write the quote twice)");
            return Refuse(batch, first_field, first_unescaped, line, first_line, result);
          }
          f = Field(static_cast<std::size_t>(p - begin), static_cast<std::size_t>(stop - p), false, ascii);
          as_written = as_written && !StartsWithByteOrderMark(p, f.size);
          p = stop;
        }
        if (!f.plain_ascii && batch.first_non_utf8_record_ == CsvBatch::kNoRecord &&
            !IsUtf8((f.unescaped ? std::string_view(batch.unescaped_) : input).substr(f.offset, f.size)))
          batch.first_non_utf8_record_ = batch.record_count_;
        CsvBatch::Add(batch.fields_, batch.field_count_, f);
        // A chunk holds whole records, unless one is too long to hold (ReadChunk).
        const bool too_long = static_cast<std::size_t>(p - record_start) > CsvReader::kMaxRecordBytes;
        if (!too_long && p < end && *p == separator) {
          ++p;
          continue;
        }
        if (too_long || (p == end && !batch.final_)) {
          fail(start_line, field, TooLong(CsvReader::kMaxRecordBytes));
          return Refuse(batch, first_field, first_unescaped, line, first_line, result);
        }
        raw_end = p;
        if (p < end) end_line();  // else the last line, without a line end
        break;
      }
      CsvBatch::Add(batch.records_, batch.record_count_,
                    CsvBatch::Record{start_line, static_cast<std::uint32_t>(first_field),
                                     static_cast<std::uint32_t>(batch.field_count_ - first_field),
                                     static_cast<std::uint32_t>(record_start - begin),
                                     static_cast<std::uint32_t>(raw_end - record_start), as_written});
    }
    result.lines = line - first_line;
    return result;
  }

  // Drops the fields of a refused record.
  static ParsedChunk Refuse(CsvBatch& batch, std::size_t first_field, std::size_t first_unescaped, std::uint64_t line,
                            std::uint64_t first_line, ParsedChunk& result) {
    batch.field_count_ = first_field;
    batch.unescaped_.resize(first_unescaped);
    if (batch.first_non_utf8_record_ == batch.record_count_) batch.first_non_utf8_record_ = CsvBatch::kNoRecord;
    result.lines = line - first_line;
    return result;
  }
};

ParsedChunk ParseCsvChunk(CsvBatch& batch, char separator, std::uint64_t first_line, CsvScan scan) {
  return scan == CsvScan::kWide ? CsvChunkParser::Parse<CsvScan::kWide>(batch, separator, first_line)
                                : CsvChunkParser::Parse<CsvScan::kPlain>(batch, separator, first_line);
}

std::size_t QuotesIn(std::string_view bytes) {
  std::size_t quotes = 0;
  for (const char *p = bytes.data(), *stop = p + bytes.size();
       (p = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(stop - p)))) != nullptr; ++p)
    ++quotes;
  return quotes;
}

std::size_t RecordStartScan::Next(std::string_view bytes) {
  const std::size_t size = bytes.size();
  if (after_cr_) {
    if (size == 0) return std::string_view::npos;
    after_cr_ = false;
    return bytes[0] == '\n' ? 1 : 0;
  }
  for (std::size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '"') {
      inside_quotes_ = !inside_quotes_;
    } else if (!inside_quotes_ && c == '\n') {
      return i + 1;
    } else if (!inside_quotes_ && c == '\r') {
      if (i + 1 < size) return bytes[i + 1] == '\n' ? i + 2 : i + 1;
      after_cr_ = true;
      break;
    }
  }
  return std::string_view::npos;
}

CsvReader::CsvReader(int fd, char separator, std::size_t chunk_bytes, CsvScan scan)
    : fd_(fd), separator_(separator), chunk_bytes_(std::max<std::size_t>(chunk_bytes, 1)), scan_(scan) {}

bool CsvReader::Fill(std::string& bytes, std::size_t want) {
  while (!eof_ && bytes.size() < want) {
    const std::size_t had = bytes.size();
    bytes.resize(want);
    const ssize_t got = ::read(fd_, bytes.data() + had, want - had);
    bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = CsvError{1, 0, std::string("cannot read the input: ") + std::strerror(errno)};
      return false;
    }
    if (got == 0) eof_ = true;
    bytes_read_ += static_cast<std::uint64_t>(got);
  }
  return true;
}

// Where the last record of `bytes` ends (after its line end), or npos when no record
// ends in it. A line end outside quotes ends a record; the quotes before a place tell
// whether it is inside a quoted field (an odd number) or not, in a valid input. In an
// invalid one the parser stops at the first stray quote, before any place it misjudged.
std::size_t CsvReader::LastRecordEnd(const std::string& bytes) {
  const char* const data = bytes.data();
  quotes_ += QuotesIn(std::string_view(bytes).substr(quotes_counted_));
  quotes_counted_ = bytes.size();
  std::size_t quotes_after = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    const char c = data[i];
    if (c == '"') {
      ++quotes_after;
    } else if ((quotes_ - quotes_after) % 2 == 0 &&
               (c == '\n' || (c == '\r' && i + 1 < bytes.size() && data[i + 1] != '\n'))) {
      return i + 1;  // a CR at the very end may yet be followed by an LF: it waits for the next bytes
    }
  }
  return std::string::npos;
}

CsvReader::Status CsvReader::ReadChunk(CsvBatch& batch) {
  batch.Clear();
  if (done_) return error_.message.empty() ? Status::kEnd : Status::kError;
  std::string& bytes = batch.bytes_;
  bytes.assign(carry_);
  carry_.clear();
  quotes_ = quotes_counted_ = 0;
  // A chunk without a record boundary grows until it has one, up to the longest record
  // allowed and one chunk more (past that, the parser refuses the record).
  const std::size_t most = kMaxRecordBytes + chunk_bytes_;
  for (std::size_t want = chunk_bytes_;; want = std::min(std::max(want, bytes.size()) * 2, most)) {
    // The first bytes are gathered until they can hold a byte order mark, so that a mark
    // split over two reads is still seen.
    if (!Fill(bytes, started_ ? want : std::max<std::size_t>(want, 3))) {
      done_ = true;
      batch.Clear();
      return Status::kError;
    }
    if (!started_) {
      started_ = true;
      if (StartsWithByteOrderMark(bytes.data(), bytes.size())) {
        bom_ = true;
        bytes.erase(0, 3);
      }
    }
    if (eof_) {
      done_ = true;
      batch.final_ = true;
      return bytes.empty() ? Status::kEnd : Status::kRecords;
    }
    const std::size_t end = LastRecordEnd(bytes);
    if (end != std::string::npos) {
      carry_.assign(bytes, end);
      bytes.resize(end);
      return Status::kRecords;
    }
    if (bytes.size() > kMaxRecordBytes) {
      done_ = true;  // one record too long to hold: the parser says so
      return Status::kRecords;
    }
  }
}

CsvReader::Status CsvReader::Read(CsvBatch& batch) {
  while (true) {
    const Status status = ReadChunk(batch);
    if (status == Status::kError) error_.line = line_;
    if (status != Status::kRecords) return status;
    const ParsedChunk parsed = Parse(batch, line_);
    line_ += parsed.lines;
    if (first_line_end_ == ParsedChunk::LineEnd::kNone) first_line_end_ = parsed.first_line_end;
    if (!parsed.ok) {
      error_ = parsed.error;
      done_ = true;
      return Status::kError;
    }
    if (!batch.empty()) return Status::kRecords;
  }
}

}  // namespace lorvane
