#include <cerrno>
#include <clocale>
#include <cstdlib>

#include <locale.h>

#include "component/values/c_number.h"

namespace lorvane::platform {

namespace {
// The C runtime's locale object for "C", made once and kept to the end of the process.
_locale_t CLocale() {
  static _locale_t c_locale = _create_locale(LC_ALL, "C");
  return c_locale;
}
}  // namespace

double ReadCNumber(const char* ascii, bool& out_of_range) {
  errno = 0;
  char* end = nullptr;
  const double number = _strtod_l(ascii, &end, CLocale());
  out_of_range = errno == ERANGE;
  return number;
}

}  // namespace lorvane::platform
