#include "hosting/csv_writer.h"

#include "hosting/ascii_units.h"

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
  // Any unit from 0x80 on (a byte-order mark among them) or a character that needs quotes
  // leaves the field to the general way; checked once, after a pass without a branch.
  const std::size_t at = out.size();
  out.resize(at + field.size());
  if (NarrowPlainAscii(field.data(), field.size(), out.data() + at, separator)) return true;
  out.resize(at);
  return false;
}

}  // namespace lorvane
