// Reading a decimal number that has already passed a grammar check (JSON's, or a
// formula's): digits, an optional fraction and an optional exponent, ASCII only.
#pragma once

#include <string_view>

namespace lorvane {

enum class DecimalRead { kOk, kOverflow };

// Reads the nearest double. A number too small for a double reads as zero (with its
// sign); one too large is an overflow, since an infinity is no number that was written.
DecimalRead ReadDecimalNumber(std::string_view text, double& out);

}  // namespace lorvane
