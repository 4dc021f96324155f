// Reading a number text in the C library's "C" locale, whatever locale the process has:
// the conversions first rewrite a text of the user's locale into that form.
#pragma once

namespace lorvane::platform {

// strtod of `ascii` in the "C" locale; `out_of_range` tells whether the number
// overflowed or underflowed (the result is then an infinity or a value near 0).
double ReadCNumber(const char* ascii, bool& out_of_range);

}  // namespace lorvane::platform
