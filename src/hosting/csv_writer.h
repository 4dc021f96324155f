// Writes CSV fields (RFC 4180) as the reader (csv_reader.h) reads them back: a field is
// quoted only when it must be, when it holds the separator, a quote, CR or LF, and a
// quote inside it is doubled.
#pragma once

#include <string>
#include <string_view>

namespace lorvane {

void AppendCsvField(std::string& out, std::string_view field, char separator);

// Makes the bytes of `out` from `at` on, written there as they are, into the field that
// AppendCsvField writes for them: quoted and doubled in place when they need it. A writer
// that builds a field straight into its row (a result, an Array shown) then needs no
// piece of its own to copy from.
void FinishCsvField(std::string& out, std::size_t at, char separator);

// A text of the component as the field AppendCsvField writes for its UTF-8 form. An ASCII
// text (most results) is narrowed straight into `out` in one pass, and quoted there when
// it needs it; any other is encoded into `out` and finished as any field.
void AppendTextField(std::string& out, std::u16string_view field, char separator);

// The first step of AppendTextField alone: true when the text is ASCII and needs no
// quotes, and is then in `out`; false, with `out` as it was, for any other text.
bool AppendPlainAsciiField(std::string& out, std::u16string_view field, char separator);

// Builds one field straight into `out` from pieces (a shown Array's cells, their
// separators), noting as each piece goes in whether the field must be quoted; Finish then
// quotes it in place, once. The pieces are what a cell display writes (cell_display.h).
class CsvFieldWriter {
 public:
  CsvFieldWriter(std::string& out, char separator) : out_(out), at_(out.size()), separator_(separator) {}
  void Append(char c) {
    out_.push_back(c);
    const bool quote = c == '"';
    needs_quotes_ |= quote | (c == separator_) | (c == '\n') | (c == '\r');
    may_hold_quote_ |= quote;
  }
  void Append(std::string_view piece) {
    // A short piece (a number's digits, TRUE, an error's name, a join) byte by byte costs
    // less than an append and a block scan.
    if (piece.size() > kShortPiece) return AppendLong(piece);
    for (const char c : piece) Append(c);
  }
  void AppendUtf16(std::u16string_view piece);
  template <class Write>
  void AppendWith(Write write) {
    const std::size_t from = out_.size();
    write(out_);
    Scanned(from);
  }
  void Finish();

 private:
  static constexpr std::size_t kShortPiece = 8;
  void AppendLong(std::string_view piece);
  void Scanned(std::size_t from);
  std::string& out_;
  std::size_t at_;
  char separator_;
  bool needs_quotes_ = false;
  bool may_hold_quote_ = false;  // false: no quote to double, none to count
};

}  // namespace lorvane
