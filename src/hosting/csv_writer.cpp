#include "hosting/csv_writer.h"

namespace lorvane {

void AppendCsvField(std::string& out, std::string_view field, char separator) {
  // A field that begins with a byte-order mark is quoted: at the start of a file a reader
  // takes an unquoted mark for the file's own and drops it.
  // One pass without a branch per byte: fields are short, and most need no quotes.
  bool quote = field.substr(0, 3) == "\xEF\xBB\xBF";
  for (const char c : field) quote |= (c == separator) | (c == '"') | (c == '\n') | (c == '\r');
  if (!quote) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

bool AppendPlainAsciiField(std::string& out, std::u16string_view field, char separator) {
  const std::size_t at = out.size(), size = field.size();
  out.resize(at + size);
  const char16_t* in = field.data();
  char* to = out.data() + at;
  // Any unit from 0x80 on (a byte-order mark among them) or a character that needs quotes
  // leaves the field to the general way; checked once, after a pass without a branch.
  char16_t bits = 0;
  bool quote = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t c = in[i];
    bits |= c;
    quote |= (c == static_cast<unsigned char>(separator)) | (c == u'"') | (c == u'\n') | (c == u'\r');
    to[i] = static_cast<char>(c);
  }
  if (bits < 0x80 && !quote) return true;
  out.resize(at);
  return false;
}

}  // namespace lorvane
