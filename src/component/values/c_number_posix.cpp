#include <cerrno>
#include <clocale>
#include <cstdlib>

#include <locale.h>

#include "component/values/c_number.h"

namespace lorvane::platform {

namespace {
locale_t CLocale() {
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c_locale;
}
}  // namespace

double ReadCNumber(const char* ascii, bool& out_of_range) {
  errno = 0;
  char* end = nullptr;
  const double number = strtod_l(ascii, &end, CLocale());
  out_of_range = errno == ERANGE;
  return number;
}

}  // namespace lorvane::platform
