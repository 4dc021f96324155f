#include "text_wrapping.h"

#include <vector>

namespace lorvane::cli {

std::size_t DisplayWidth(std::string_view text) {
  std::size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

namespace {

void WrapLine(std::string_view line, std::size_t width, std::string& out) {
  const std::size_t own = line.find_first_not_of(' ') == std::string_view::npos ? 0 : line.find_first_not_of(' ');
  const std::string first_margin(own, ' ');
  // A list item ("- text") continues under its text, not under its dash; so does a row
  // of a table of codes ("11  the positions"), under the text after the code.
  std::size_t hanging = line.substr(own).starts_with("- ") ? 2 : 0;
  const std::size_t gap = line.find("  ", own);
  constexpr std::size_t kWidestCode = 8;
  if (gap != std::string_view::npos && gap > own && gap - own <= kWidestCode &&
      line.find(' ', own) == gap && line.find_first_not_of(' ', gap) != std::string_view::npos)
    hanging = line.find_first_not_of(' ', gap) - own;
  const std::string margin(own + hanging, ' ');
  // Words keep the spaces written between them (the columns of a table of codes); a
  // break takes the place of the spaces before the word that goes to the next line.
  std::string current = first_margin;
  std::size_t current_width = own;
  bool empty = true;
  std::size_t start = own;
  while (start < line.size()) {
    const std::size_t word_start = line.find_first_not_of(' ', start);
    if (word_start == std::string_view::npos) break;
    std::size_t end = line.find(' ', word_start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view spaces = line.substr(start, word_start - start);
    const std::string_view word = line.substr(word_start, end - word_start);
    start = end;
    const std::size_t word_width = DisplayWidth(word);
    if (!empty && current_width + spaces.size() + word_width > width) {
      out += current + '\n';
      current = margin;
      current_width = margin.size();
      empty = true;
    }
    if (!empty) {
      current += spaces;
      current_width += spaces.size();
    }
    current += word;
    current_width += word_width;
    empty = false;
  }
  out += current + '\n';
}

}  // namespace

std::string WrapText(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end == text.size() && start == end && start > 0) break;  // the text's last line end
    WrapLine(text.substr(start, end - start), width, out);
    start = end + 1;
  }
  if (!text.ends_with('\n') && !out.empty()) out.pop_back();
  return out;
}

}  // namespace lorvane::cli
