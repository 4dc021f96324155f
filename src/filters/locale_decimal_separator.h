// The user's decimal separator, as the number filter keeps it.
#pragma once

#include "component/values/failure.h"

namespace lorvane {

// The first character of the decimal separator of the user's locale (platform layer).
// Fails when the locale gives none.
Outcome<char16_t> LocaleDecimalSeparator();

}  // namespace lorvane
