// Text wrapped at word boundaries for a terminal, for the help texts.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::cli {

// The width that help texts are wrapped to: a terminal of 80 columns, with one to spare.
inline constexpr std::size_t kHelpWidth = 79;

// Each line of `text` wrapped to `width` columns (a character of UTF-8 counting as one),
// the continuation lines indented as the line itself (under the text of a "- " item), so
// that an indented description or list keeps its indentation. A word longer than a line
// stands on a line of its own.
std::string WrapText(std::string_view text, std::size_t width = kHelpWidth);

// The columns that `text` takes on a terminal: its UTF-8 characters.
std::size_t DisplayWidth(std::string_view text);

}  // namespace lorvane::cli
