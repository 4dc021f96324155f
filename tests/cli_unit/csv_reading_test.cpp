// The CSV reader and writer of `lorvane apply`: records as RFC 4180 reads them, the round
// trip through the writer, and the line and field that a malformed input names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "component/values/utf.h"
#include "hosting/cell_reading.h"
#include "hosting/csv_reader.h"
#include "hosting/csv_writer.h"
#include "hosting/instance.h"
#include "hosting/output_buffer.h"
#include "row_evaluator.h"

namespace lorvane::cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// An input held in a temporary file, read through its descriptor as the command reads it.
class InputFile {
 public:
  explicit InputFile(const std::string& text) : file_(std::tmpfile()) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
  }
  ~InputFile() { std::fclose(file_); }
  int fd() const { return fileno(file_); }

 private:
  std::FILE* file_;
};

struct ReadResult {
  Rows rows;
  std::vector<std::uint64_t> lines;
  bool failed = false;
  CsvError error;
  bool bom = false, crlf = false;
  // Records whose raw_as_written does not say whether writing their fields gives their
  // bytes.
  std::size_t raw_mismatches = 0;
  // Each field's plain_ascii, and the fields said to be plain ASCII that are not ASCII.
  std::vector<bool> plain_ascii;
  std::size_t ascii_mismatches = 0;
};

std::string Written(const std::vector<std::string>& fields, char separator) {
  std::string text;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (f > 0) text += separator;
    AppendCsvField(text, fields[f], separator);
  }
  return text;
}

// Small chunks by default, so that the cases cross chunk boundaries everywhere.
ReadResult ReadAll(const std::string& text, char separator = ',', std::size_t chunk_bytes = 3,
                   CsvScan scan = CsvScan::kWide) {
  InputFile input(text);
  CsvReader reader(input.fd(), separator, chunk_bytes, scan);
  ReadResult result;
  CsvBatch batch;
  while (true) {
    const CsvReader::Status status = reader.Read(batch);
    for (std::size_t r = 0; r < batch.size(); ++r) {
      const CsvBatch::Record& record = batch.record(r);
      std::vector<std::string> row;
      for (std::size_t f = 0; f < record.field_count; ++f) {
        row.emplace_back(batch.field(record, f));
        result.plain_ascii.push_back(batch.plain_ascii(record, f));
        for (const char c : row.back()) result.ascii_mismatches += batch.plain_ascii(record, f) && (c & 0x80) != 0;
      }
      result.raw_mismatches += (Written(row, separator) == batch.raw(record)) != record.raw_as_written;
      result.rows.push_back(row);
      result.lines.push_back(record.line);
    }
    if (status == CsvReader::Status::kError) {
      result.failed = true;
      result.error = reader.error();
    }
    if (status != CsvReader::Status::kRecords) break;
  }
  result.bom = reader.had_byte_order_mark();
  result.crlf = reader.first_line_end_is_crlf();
  return result;
}

TEST(CsvReader, ReadsRecordsAsRfc4180) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  } const cases[] = {
      {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"empty fields", ",\n,x,\n", {{"", ""}, {"", "x", ""}}},
      {"empty last field at the end of the input", "a,", {{"a", ""}}},
      {"quoted separator", "\"Smith, Anna\",x\n", {{"Smith, Anna", "x"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
      {"empty quoted field", "\"\",\"\"\n", {{"", ""}}},
      {"line breaks inside quotes", "\"one\ntwo\",\"three\r\nfour\"\nnext,row\n",
       {{"one\ntwo", "three\r\nfour"}, {"next", "row"}}},
      {"CR LF line ends", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a lone CR ends a line", "a\r1\r", {{"a"}, {"1"}}},
      {"a lone CR at a chunk's end, then LF", "ab\r\ncd\r\n", {{"ab"}, {"cd"}}},
      {"empty lines are skipped", "\na\n\n\r\nb\n\n", {{"a"}, {"b"}}},
      {"quoted field closed at the end of the input", "\"a\"", {{"a"}}},
      {"bytes pass unchanged", "\xC3\xA9t\xC3\xA9,\xFF\n", {{"\xC3\xA9t\xC3\xA9", "\xFF"}}},
      {"a byte order mark is not part of the first field", "\xEF\xBB\xBFname\nx\n", {{"name"}, {"x"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult result = ReadAll(c.text);
    EXPECT_FALSE(result.failed) << result.error.message;
    EXPECT_EQ(result.rows, c.rows);
    EXPECT_EQ(result.raw_mismatches, 0u);
  }
}

TEST(CsvReader, TabSeparatedFieldsKeepCommas) {
  EXPECT_EQ(ReadAll("a,b\tc\n\"x\ty\"\tz\n", '\t').rows, (Rows{{"a,b", "c"}, {"x\ty", "z"}}));
}

TEST(CsvReader, RemembersLinesLineEndsAndTheByteOrderMark) {
  const ReadResult result = ReadAll("\xEF\xBB\xBFh\r\n\"a\nb\nc\"\r\n\r\nz\r\n");
  EXPECT_EQ(result.lines, (std::vector<std::uint64_t>{1, 2, 6}));
  EXPECT_TRUE(result.bom);
  EXPECT_TRUE(result.crlf);
  EXPECT_FALSE(ReadAll("h\nx\r\n").crlf);
}

// Fields longer than the reader's 1 MiB buffer, with quotes and separators on both
// sides of its boundaries.
TEST(CsvReader, FieldsAcrossBufferBoundaries) {
  std::string long_text;
  for (int i = 0; i < 300000; ++i) long_text += i % 7 == 0 ? "\"," : "ab\n";
  std::string quoted = "\"";
  for (const char c : long_text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  quoted += "\"";
  const std::string plain(3 << 20, 'x');
  const ReadResult result = ReadAll("a," + quoted + "\n" + plain + ",b\n");
  ASSERT_FALSE(result.failed) << result.error.message;
  EXPECT_EQ(result.rows, (Rows{{"a", long_text}, {plain, "b"}}));
}

TEST(CsvWriter, RoundTripsEveryKindOfField) {
  // The first field begins with a byte-order mark, which must survive at the start of
  // the file (found by the CSV reader's fuzz target).
  const Rows rows = {{"\xEF\xBB\xBFmarked", "", "with, comma", "say \"hi\""},
                     {"line\nbreak", "cr\r\nlf", "\"", " spaces "},
                     {"", "", "", ""}};
  for (const char separator : {',', '\t'}) {
    SCOPED_TRACE(separator == ',' ? "CSV" : "TSV");
    std::string text;
    for (const auto& row : rows) {
      for (std::size_t f = 0; f < row.size(); ++f) {
        if (f > 0) text += separator;
        AppendCsvField(text, row[f], separator);
      }
      text += '\n';
    }
    EXPECT_EQ(ReadAll(text, separator).rows, rows);
  }
  std::string quoted_only_when_needed;
  AppendCsvField(quoted_only_when_needed, "a b", ',');
  AppendCsvField(quoted_only_when_needed, "a\tb", ',');
  EXPECT_EQ(quoted_only_when_needed, "a ba\tb");
}

TEST(CsvReader, NamesTheLineAndFieldOfAMalformedRow) {
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t line;
    std::size_t field;
    const char* message_part;
    std::size_t rows_before;
  } const cases[] = {
      {"quote inside an unquoted field", "a,b\nx,5\" pipe\n", 2, 1, "a quote inside a field", 1},
      {"text after the closing quote", "a,b\nc,d\n\"x\"y,z\n", 3, 0, "text after the closing quote", 2},
      {"quoted field never closed", "a,b\n1,\"open\n\nstill open", 2, 1, "not closed", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult result = ReadAll(c.text);
    ASSERT_TRUE(result.failed);
    EXPECT_EQ(result.error.line, c.line);
    EXPECT_EQ(result.error.field, c.field);
    EXPECT_NE(result.error.message.find(c.message_part), std::string::npos) << result.error.message;
    EXPECT_EQ(result.rows.size(), c.rows_before);
  }
}

// Line numbers count every line break, a lone CR's and those inside quotes too.
TEST(CsvReader, CountsEveryKindOfLineBreak) {
  EXPECT_EQ(ReadAll("h\r\"a\rb\"\rc\r\n\"d\r\ne\nf\"\ng\n").lines, (std::vector<std::uint64_t>{1, 2, 4, 5, 8}));
}

// A record is copied as it was read only when that is how the writer writes its fields;
// a field is plain ASCII when it was read unquoted and has no byte beyond ASCII.
TEST(CsvReader, TellsWhetherARecordIsAsTheWriterWritesIt) {
  struct Case {
    std::string text;
    bool as_written;
    bool first_plain_ascii;
  } const cases[] = {
      {"plain,fields", true, true},
      {"\"needs, quotes\",x", true, false},
      {"\"say \"\"hi\"\"\"", true, false},
      {"\"needless\",x", false, false},
      {"x,\"\"", false, true},
      {"x,\xEF\xBB\xBFmark", false, true},
      {"\"\xEF\xBB\xBFmark\"", true, false},
      {"a,,", true, true},
      {"\"a\nb\"", true, false},
      {"a text of more than sixteen bytes,x", true, true},
      {"a text of more than sixteen bytes \xC3\xA9,x", true, false},
      {",x", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InputFile input("h\n" + c.text + "\n");
    CsvReader reader(input.fd(), ',');
    CsvBatch batch;
    ASSERT_EQ(reader.Read(batch), CsvReader::Status::kRecords);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch.record(1).raw_as_written, c.as_written);
    EXPECT_EQ(batch.plain_ascii(batch.record(1), 0), c.first_plain_ascii);
    EXPECT_EQ(batch.raw(batch.record(1)), c.text);
  }
}

// Random inputs, valid and not, of the bytes that matter to a CSV reader: the wide scan
// and chunks of every size give what the plain scan over one chunk gives.
TEST(CsvReader, WideScanAndChunkBoundariesChangeNothing) {
  const char* const pieces[] = {"a", "bc", "de fg", ",", "\t", "\"", "\"\"", "\n", "\r", "\r\n", "\xEF\xBB\xBF", "\xC3\xA9",
                                "0123456789abcdefghij"};
  std::uint32_t state = 12345;
  auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
  auto random_text = [&](std::size_t pieces_count, bool valid) {
    std::string text = next() % 4 == 0 ? "\xEF\xBB\xBF" : "";
    bool quoted = false;
    for (std::size_t i = 0; i < pieces_count; ++i) {
      if (valid && next() % 5 == 0) {  // a quoted field, with what only quotes may hold
        text += "\"";
        for (std::size_t j = next() % 6; j > 0; --j) text += pieces[next() % std::size(pieces)];
        quoted = true;
      }
      std::string piece = pieces[next() % std::size(pieces)];
      if (valid && !quoted && piece.find('"') != std::string::npos) piece = "x";
      text += piece;
      if (quoted) {
        text += "\"";
        quoted = false;
        text += next() % 2 ? "," : "\n";
      }
    }
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const bool valid = round % 3 != 0;
    const std::string text = random_text(1 + next() % 40, valid);
    const char separator = round % 7 == 0 ? '\t' : ',';
    SCOPED_TRACE(::testing::PrintToString(text));
    const ReadResult plain = ReadAll(text, separator, 1 << 20, CsvScan::kPlain);
    EXPECT_EQ(plain.raw_mismatches, 0u);
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{17}, std::size_t{1} << 20}) {
      for (const CsvScan scan : {CsvScan::kWide, CsvScan::kPlain}) {
        const ReadResult other = ReadAll(text, separator, chunk, scan);
        EXPECT_EQ(other.rows, plain.rows);
        EXPECT_EQ(other.lines, plain.lines);
        EXPECT_EQ(other.failed, plain.failed);
        EXPECT_EQ(other.error.line, plain.error.line);
        EXPECT_EQ(other.error.field, plain.error.field);
        EXPECT_EQ(other.error.message, plain.error.message);
        EXPECT_EQ(other.bom, plain.bom);
        EXPECT_EQ(other.crlf, plain.crlf);
        EXPECT_EQ(other.raw_mismatches, 0u);
        EXPECT_EQ(other.plain_ascii, plain.plain_ascii);
        EXPECT_EQ(other.ascii_mismatches, 0u);
      }
    }
  }
}

// The first record boundary after a place, from bytes that come in pieces: a line end
// outside quotes, a CR LF split over two pieces, a CR at the end waiting for what follows.
TEST(RecordStartScan, FindsTheFirstBoundaryOverPieces) {
  constexpr std::size_t kNone = std::string_view::npos;
  struct Case {
    bool inside_quotes;
    std::vector<std::string> pieces;
    std::size_t boundary;  // counted from the first piece's start
    bool ends_in_cr;
  } cases[] = {
      {false, {"ab\ncd"}, 3, false},
      {false, {"ab\r\ncd"}, 4, false},
      {false, {"ab\rcd"}, 3, false},
      {false, {"ab\r", "\ncd"}, 4, false},
      {false, {"ab\r", "cd"}, 3, false},
      {false, {"ab", "", "\r"}, kNone, true},
      {false, {"\"a\nb\"\"c\",d\ne"}, 11, false},  // the first line end is quoted
      {true, {"a\nb\"\nc"}, 5, false},            // starting inside quotes, so is this one
      {true, {"a\r", "\nb"}, kNone, false},
      {false, {"no line end"}, kNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.pieces));
    RecordStartScan scan(c.inside_quotes);
    std::size_t offset = 0, found = kNone;
    for (const std::string& piece : c.pieces) {
      const std::size_t in_piece = scan.Next(piece);
      if (in_piece != kNone) {
        found = offset + in_piece;
        break;
      }
      offset += piece.size();
    }
    EXPECT_EQ(found, c.boundary);
    if (found == kNone) {
      EXPECT_EQ(scan.ends_in_cr(), c.ends_in_cr);
    }
  }
}

// A cell's text is decoded, and a result's encoded, the ASCII way when it is ASCII: the
// same as the general coding on random texts, ASCII or not, valid or not.
TEST(CellTextCoding, TheAsciiWayGivesWhatTheGeneralOneGives) {
  std::uint32_t state = 99;
  auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
  const unsigned char bytes[] = {'a', 'Z', ' ', '0', 0x7F, 0x80, 0xBF, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xFF};
  const char16_t units[] = {u'a', u' ', 0x7F, 0x80, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xDC00, 0xFFFD};
  for (int round = 0; round < 2000; ++round) {
    const bool ascii = round % 2 == 0;
    std::string field;
    std::u16string text;
    for (std::size_t i = next() % 40; i > 0; --i) {
      field.push_back(static_cast<char>(bytes[next() % (ascii ? 5 : std::size(bytes))]));
      text.push_back(units[next() % (ascii ? 3 : std::size(units))]);
    }
    SCOPED_TRACE(::testing::PrintToString(field));
    EXPECT_EQ(ReadCell(field, true), WorksheetValue::Text(Utf8ToUtf16(field)));
    OutputBuffer out;
    out.Append("before ");
    out.AppendUtf16(text);
    EXPECT_EQ(out.text(), "before " + Utf16ToUtf8(text));
  }
}

// A formula that is only a reference writes an unquoted ASCII field that is no number as
// it was read, without a call: the same rows and failures as the evaluated way, for
// fields of every kind, with and without --text, in both output layouts.
TEST(PassedCells, GiveWhatTheEvaluatedReferenceGives) {
  const std::string input =
      "t,n\nplain,1\n,\n007,-3\n\"1,5\", 42\n1e3,x y\n\xC3\xA9t\xC3\xA9,\xFF\n\"quoted, text\",\"say \"\"hi\"\"\"\n"
      "\xEF\xBB\xBFmark,TRUE\n\"\",#N/A\n\"needless\",+\n";
  std::string passed_rows;
  for (const bool keep_text : {false, true}) {
    for (const char* keep : {"", "t,n"}) {
      SCOPED_TRACE(std::string(keep_text ? "--text" : "numbers") + ", --keep '" + keep + "'");
      std::string outputs[2];
      std::uint64_t failed[2] = {};
      std::size_t read_columns[2] = {};
      for (const bool pass : {true, false}) {
        std::vector<ReadFormula> formulas;
        for (const char* option : {"a=[t]", "b=B", "c=lvREVERSE([t])"})
          formulas.push_back(std::move(std::get<ReadFormula>(ReadFormulaOption(option))));
        ApplyOptions options;
        options.keep_text = keep_text;
        options.keep = keep;
        InputFile file(input);
        CsvReader reader(file.fd(), ',');
        CsvBatch batch;
        ASSERT_EQ(reader.Read(batch), CsvReader::Status::kRecords);
        ColumnNames columns;
        columns.count = 2;
        columns.headers = {"t", "n"};
        auto plan = MakeApplyPlan(options, std::move(formulas), columns, pass);
        ASSERT_TRUE(std::holds_alternative<ApplyPlan>(plan));
        read_columns[pass] = std::get<ApplyPlan>(plan).referenced_columns.size();
        auto instance = CreateInstance();
        ASSERT_TRUE(instance.ok());
        RowEvaluator rows(std::get<ApplyPlan>(plan), **instance);
        CallFailures failures;
        for (std::size_t r = 1; r < batch.size(); ++r) rows.AppendRow(batch, batch.record(r), "\n", outputs[pass], failures);
        failed[pass] = failures.count;
      }
      EXPECT_EQ(outputs[true], outputs[false]);
      EXPECT_EQ(failed[true], failed[false]);
      EXPECT_EQ(read_columns[true], 1u);  // [t] for lvREVERSE; n only where it is passed
      EXPECT_EQ(read_columns[false], 2u);
      passed_rows = outputs[true];
    }
  }
  EXPECT_NE(passed_rows.find("\"quoted, text\""), std::string::npos) << passed_rows;
}

}  // namespace
}  // namespace lorvane::cli
