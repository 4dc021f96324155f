// A locale by name from the C library: its separators and its upper-casing.
#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include "component/values/locale.h"

namespace lorvane::platform {

namespace {

// Decodes the first character of a separator as the C library gives it (UTF-8 in a
// UTF-8 locale, one byte in a single-byte one). Only characters of the basic plane are
// kept; a locale without a separator keeps the fallback.
char16_t FirstUnit(const char* text, char16_t fallback) {
  if (text == nullptr || *text == '\0') return fallback;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (bytes[0] < 0x80) return bytes[0];
  if ((bytes[0] & 0xE0) == 0xC0 && (bytes[1] & 0xC0) == 0x80)
    return static_cast<char16_t>(((bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F));
  if ((bytes[0] & 0xF0) == 0xE0 && (bytes[1] & 0xC0) == 0x80 && (bytes[2] & 0xC0) == 0x80)
    return static_cast<char16_t>(((bytes[0] & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F));
  return fallback;
}

}  // namespace

std::shared_ptr<UserLocale> UserLocale::Build(const char* name) {
  locale_t handle = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  if (handle == static_cast<locale_t>(nullptr)) return nullptr;
  std::shared_ptr<UserLocale> locale(new UserLocale);
  locale->name_ = name;
  locale->decimal_ = FirstUnit(nl_langinfo_l(RADIXCHAR, handle), u'.');
  // A locale without a group separator ("C") still reads "1,000" as no number: keep a
  // character that no number text holds.
  locale->group_ = FirstUnit(nl_langinfo_l(THOUSEP, handle), u'\0');
  locale->upper_ = std::make_unique<char16_t[]>(65536);
  for (unsigned unit = 0; unit < 65536; ++unit) {
    char16_t upper = static_cast<char16_t>(unit);
    if (unit < 0xD800 || unit > 0xDFFF) {
      const wint_t mapped = towupper_l(static_cast<wint_t>(unit), handle);
      if (mapped < 0x10000 && (mapped < 0xD800 || mapped > 0xDFFF)) upper = static_cast<char16_t>(mapped);
    }
    locale->upper_[unit] = upper;
  }
  freelocale(handle);
  return locale;
}

}  // namespace lorvane::platform
