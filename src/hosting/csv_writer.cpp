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

}  // namespace lorvane
