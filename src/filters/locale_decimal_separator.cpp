#include "filters/locale_decimal_separator.h"

#include "component/values/locale.h"

namespace lorvane {

Outcome<char16_t> LocaleDecimalSeparator() {
  const char16_t separator = platform::CurrentLocale().decimal_separator();
  if (separator == u'\0')
    return InvalidArgument(u"The decimal separator of the user's locale could not be read");
  return separator;
}

}  // namespace lorvane
