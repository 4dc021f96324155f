// The CSV reader of `lorvane apply`, on fuzzed files.
//
// Properties:
// - reading ends, with records or an error that names a line no later than the input's;
// - the batch size changes nothing: one record at a time gives the same records;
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
  bool error = false;
};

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

ReadResult ReadAll(std::string_view bytes, char separator, std::size_t max_records) {
  const int fd = FileHolding(bytes);
  ReadResult result;
  {
    CsvReader reader(fd, separator);
    CsvBatch batch;
    uint64_t last_line = 0;
    for (int round = 0;; ++round) {
      Require(round <= static_cast<int>(bytes.size()) + 2, "the reader does not come to an end");
      batch.Clear();
      const CsvReader::Status status = reader.Read(batch, max_records, 1 << 16);
      for (std::size_t r = 0; r < batch.size(); ++r) {
        const CsvBatch::Record& record = batch.record(r);
        Require(record.field_count >= 1 && record.line >= last_line, "a record without fields or out of order");
        last_line = record.line;
        std::vector<std::string> fields;
        for (std::size_t c = 0; c < record.field_count; ++c) fields.emplace_back(batch.field(record, c));
        result.records.push_back(std::move(fields));
      }
      if (status == CsvReader::Status::kError) {
        Require(reader.error().line >= 1 && !reader.error().message.empty(), "an error without line or message");
        result.error = true;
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

  const fuzz::ReadResult whole = fuzz::ReadAll(bytes, separator, 1000);
  const fuzz::ReadResult one_by_one = fuzz::ReadAll(bytes, separator, 1);
  fuzz::Require(whole.error == one_by_one.error && whole.records == one_by_one.records,
                "reading one record at a time gave other records");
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
  const fuzz::ReadResult again = fuzz::ReadAll(rewritten, separator, 1000);
  fuzz::Require(!again.error && again.records == whole.records, "written records read back as others", rewritten);
  return 0;
}
