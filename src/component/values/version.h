#pragma once

#include <string_view>

namespace lorvane {

// The product's version, as lvVERSION gives it; set by the build.
inline constexpr std::u16string_view kVersionText = u"" LORVANE_VERSION_TEXT;
inline constexpr std::string_view kVersionTextUtf8 = LORVANE_VERSION_TEXT;
// The product's web address (a setting of the build).
inline constexpr std::string_view kWebAddress = LORVANE_WEB_ADDRESS;
// The help file's name beside the component (a setting of the build).
inline constexpr std::string_view kHelpFileName = LORVANE_HELP_FILE_NAME;

}  // namespace lorvane
