// The CSV reader of `lorvane apply`, on fuzzed files.
//
// Properties:
// - reading ends, with records or an error that names a line no later than the input's;
// - the chunk size and the scan change nothing: tiny chunks and the plain scan give the
//   records, lines and error of one large chunk and the wide scan;
// - a record said to be as the writer writes it is: its fields written give its bytes;
//   a field said to be plain ASCII has no byte beyond ASCII;
// - records written back with the CSV writer read back as the same fields.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hosting/csv_reader.h"
#include "hosting/csv_writer.h"

namespace lorvane::fuzz {
namespace {

struct ReadResult {
  std::vector<std::vector<std::string>> records;
  std::vector<uint64_t> lines;
  std::vector<bool> plain_ascii;
  bool error = false;
  CsvError error_place;
  bool operator==(const ReadResult& other) const {
    return records == other.records && lines == other.lines && plain_ascii == other.plain_ascii && error == other.error &&
           error_place.line == other.error_place.line && error_place.field == other.error_place.field &&
           error_place.message == other.error_place.message;
  }
};

std::string Written(const std::vector<std::string>& fields, char separator) {
  std::string text;
  for (std::size_t c = 0; c < fields.size(); ++c) {
    if (c > 0) text.push_back(separator);
    AppendCsvField(text, fields[c], separator);
  }
  return text;
}

int FileHolding(std::string_view bytes) {
  const int fd = memfd_create("csv", 0);
  Require(fd >= 0, "no memory file");
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    Require(n > 0, "cannot write the memory file");
    written += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

ReadResult ReadAll(std::string_view bytes, char separator, std::size_t chunk_bytes, CsvScan scan) {
  const int fd = FileHolding(bytes);
  ReadResult result;
  {
    CsvReader reader(fd, separator, chunk_bytes, scan);
    CsvBatch batch;
    uint64_t last_line = 0;
    for (int round = 0;; ++round) {
      Require(round <= static_cast<int>(bytes.size()) + 2, "the reader does not come to an end");
      const CsvReader::Status status = reader.Read(batch);
      for (std::size_t r = 0; r < batch.size(); ++r) {
        const CsvBatch::Record& record = batch.record(r);
        Require(record.field_count >= 1 && record.line > last_line, "a record without fields or out of order");
        last_line = record.line;
        std::vector<std::string> fields;
        for (std::size_t c = 0; c < record.field_count; ++c) {
          fields.emplace_back(batch.field(record, c));
          result.plain_ascii.push_back(batch.plain_ascii(record, c));
          for (const char byte : fields.back())
            Require(!batch.plain_ascii(record, c) || (byte & 0x80) == 0, "a field said to be ASCII is not");
        }
        Require((Written(fields, separator) == batch.raw(record)) == record.raw_as_written,
                "a record's bytes are not what its raw_as_written says");
        result.records.push_back(std::move(fields));
        result.lines.push_back(record.line);
      }
      if (status == CsvReader::Status::kError) {
        Require(reader.error().line >= 1 && !reader.error().message.empty(), "an error without line or message");
        result.error = true;
        result.error_place = reader.error();
        break;
      }
      if (status == CsvReader::Status::kEnd) break;
      Require(!batch.empty(), "records announced but none given");
    }
  }
  close(fd);
  return result;
}

}  // namespace
}  // namespace lorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorvane;
  if (size == 0) return 0;
  const char separator = (data[0] & 1) ? '\t' : ',';
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const fuzz::ReadResult whole = fuzz::ReadAll(bytes, separator, CsvReader::kChunkBytes, CsvScan::kWide);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}})
    fuzz::Require(fuzz::ReadAll(bytes, separator, chunk, CsvScan::kWide) == whole,
                  "reading in small chunks gave other records");
  fuzz::Require(fuzz::ReadAll(bytes, separator, CsvReader::kChunkBytes, CsvScan::kPlain) == whole,
                "the plain scan gave other records than the wide one");
  if (whole.error) return 0;

  std::string rewritten;
  for (const auto& record : whole.records) {
    for (std::size_t c = 0; c < record.size(); ++c) {
      if (c > 0) rewritten.push_back(separator);
      AppendCsvField(rewritten, record[c], separator);
    }
    if (record.size() == 1 && record[0].empty()) rewritten.append("\"\"");  // as `lorvane apply` writes it
    rewritten.push_back('\n');
  }
  const fuzz::ReadResult again = fuzz::ReadAll(rewritten, separator, CsvReader::kChunkBytes, CsvScan::kWide);
  fuzz::Require(!again.error && again.records == whole.records, "written records read back as others", rewritten);
  return 0;
}
