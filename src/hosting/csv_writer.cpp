#include "hosting/csv_writer.h"

#include <cstdint>
#include <cstring>

#include "component/values/utf.h"
#include "hosting/ascii_units.h"

namespace lorvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whether a byte is the separator, a quote, CR or LF: sixteen bytes a block, compared as
// vectors (the compiler's generic vectors, SSE2 on x86-64), then the rest one by one.
// Fields are short and most need no quotes, so the test has no branch per byte.
bool HoldsQuotedByte(const char* bytes, std::size_t size, char separator) {
  using Block = std::uint8_t __attribute__((vector_size(16)));
  const auto sep = static_cast<std::uint8_t>(separator);
  const Block seps = Block{} + sep, quotes = Block{} + std::uint8_t{'"'}, line_feeds = Block{} + std::uint8_t{'\n'},
              returns = Block{} + std::uint8_t{'\r'};
  Block found = {};
  std::size_t i = 0;
  for (; i + sizeof(Block) <= size; i += sizeof(Block)) {
    Block block;
    std::memcpy(&block, bytes + i, sizeof block);
    found |= reinterpret_cast<Block>((block == seps) | (block == quotes) | (block == line_feeds) | (block == returns));
  }
  std::uint8_t any = 0;
  if (i > 0) {  // a short piece (a number, a word) took no block: no lanes to fold
    for (std::size_t k = 0; k < sizeof(Block); ++k) any |= found[k];
  }
  for (; i < size; ++i) {
    const auto c = static_cast<std::uint8_t>(bytes[i]);
    any |= (c == sep) | (c == '"') | (c == '\n') | (c == '\r');
  }
  return any != 0;
}

std::size_t CountQuotes(std::string_view bytes) {
  std::size_t quotes = 0;
  for (std::size_t at = bytes.find('"'); at != std::string_view::npos; at = bytes.find('"', at + 1)) ++quotes;
  return quotes;
}

// Quotes the bytes of `out` from `at` on where they are, each quote doubled: the quotes
// are counted, the text grows once, and the runs between quotes move back from the end.
// `may_hold_quote` false: the caller knows there is none to count.
void QuoteInPlace(std::string& out, std::size_t at, bool may_hold_quote = true) {
  const std::size_t size = out.size() - at;
  std::size_t quotes = may_hold_quote ? CountQuotes(std::string_view(out).substr(at)) : 0;
  out.resize(out.size() + 2 + quotes);
  char* const base = out.data() + at;
  char* to = base + size + 2 + quotes;
  std::size_t rest = size;  // the bytes before `to`'s run not yet moved
  *--to = '"';
  for (; quotes > 0; --quotes) {
    const std::size_t quote = std::string_view(base, rest).rfind('"');
    const std::size_t run = rest - quote - 1;
    to -= run;
    std::memmove(to, base + quote + 1, run);
    *--to = '"';
    *--to = '"';
    rest = quote;
  }
  to -= rest;
  std::memmove(to, base, rest);
  *--to = '"';
}

bool StartsWithByteOrderMark(std::string_view field) {
  return field.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

// Appends `text` to `out`: narrowed where it is ASCII, which also tells whether it needs
// quotes; encoded as UTF-8 otherwise (kNotAscii), its bytes then still to be scanned.
NarrowedField AppendNarrowedOrEncoded(std::string& out, std::u16string_view text, char separator) {
  const std::size_t at = out.size();
  out.resize(at + text.size());
  const NarrowedField narrowed = NarrowAsciiField(text.data(), text.size(), out.data() + at, separator);
  if (narrowed == NarrowedField::kNotAscii) {
    out.resize(at);
    AppendUtf16AsUtf8(text, out);
  }
  return narrowed;
}

}  // namespace

void FinishCsvField(std::string& out, std::size_t at, char separator) {
  // A field that begins with a byte-order mark is quoted: at the start of a file a reader
  // takes an unquoted mark for the file's own and drops it.
  const std::string_view field(out.data() + at, out.size() - at);
  if (StartsWithByteOrderMark(field) || HoldsQuotedByte(field.data(), field.size(), separator)) QuoteInPlace(out, at);
}

void AppendCsvField(std::string& out, std::string_view field, char separator) {
  const std::size_t at = out.size();
  out.append(field);
  FinishCsvField(out, at, separator);
}

void AppendTextField(std::string& out, std::u16string_view field, char separator) {
  const std::size_t at = out.size();
  switch (AppendNarrowedOrEncoded(out, field, separator)) {
    case NarrowedField::kPlain: return;
    case NarrowedField::kNeedsQuotes: return QuoteInPlace(out, at);
    case NarrowedField::kNotAscii: return FinishCsvField(out, at, separator);
  }
}

bool AppendPlainAsciiField(std::string& out, std::u16string_view field, char separator) {
  const std::size_t at = out.size();
  out.resize(at + field.size());
  if (NarrowPlainAscii(field.data(), field.size(), out.data() + at, separator)) return true;
  out.resize(at);
  return false;
}

void CsvFieldWriter::AppendLong(std::string_view piece) {
  const std::size_t from = out_.size();
  out_.append(piece);
  Scanned(from);
}

void CsvFieldWriter::AppendUtf16(std::u16string_view piece) {
  const std::size_t from = out_.size();
  switch (AppendNarrowedOrEncoded(out_, piece, separator_)) {
    case NarrowedField::kPlain: return;
    case NarrowedField::kNeedsQuotes: needs_quotes_ = may_hold_quote_ = true; return;
    case NarrowedField::kNotAscii: return Scanned(from);
  }
}

void CsvFieldWriter::Scanned(std::size_t from) {
  if (!HoldsQuotedByte(out_.data() + from, out_.size() - from, separator_)) return;
  needs_quotes_ = may_hold_quote_ = true;
}

void CsvFieldWriter::Finish() {
  const std::string_view field(out_.data() + at_, out_.size() - at_);
  if (needs_quotes_ || StartsWithByteOrderMark(field))
    QuoteInPlace(out_, at_, may_hold_quote_);
}

}  // namespace lorvane
