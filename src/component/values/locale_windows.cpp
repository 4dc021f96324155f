// A locale by name from Windows' national language support: its separators and its
// upper-casing. "" is the user's default locale (what the conversions use); "C" and
// "C.UTF-8" are the invariant locale; other names are Windows locale names ("de-DE"),
// also accepted in the C library's form ("de_DE.UTF-8").
#include <windows.h>

#include <string>

#include "component/values/locale.h"

namespace lorvane::platform {

namespace {

std::wstring WindowsLocaleName(const char* name) {
  std::string text = name;
  if (text.empty()) return L"";  // the user's default
  if (text == "C" || text == "C.UTF-8" || text == "POSIX") return LOCALE_NAME_INVARIANT;
  text = text.substr(0, text.find_first_of(".@"));
  std::wstring wide(text.begin(), text.end());
  for (wchar_t& unit : wide)
    if (unit == L'_') unit = L'-';
  return wide;
}

// The first unit of a locale's separator; `fallback` when it has none.
char16_t FirstUnitOf(const wchar_t* locale, LCTYPE type, char16_t fallback) {
  wchar_t buffer[8] = {};
  if (GetLocaleInfoEx(locale, type, buffer, 8) <= 1) return fallback;
  return static_cast<char16_t>(buffer[0]);
}

}  // namespace

std::shared_ptr<UserLocale> UserLocale::Build(const char* name) {
  const std::wstring locale_name = WindowsLocaleName(name);
  const wchar_t* locale = *name == '\0' ? LOCALE_NAME_USER_DEFAULT : locale_name.c_str();
  if (*name != '\0' && IsValidLocaleName(locale) == 0) return nullptr;
  std::shared_ptr<UserLocale> built(new UserLocale);
  built->name_ = name;
  built->decimal_ = FirstUnitOf(locale, LOCALE_SDECIMAL, u'.');
  // A locale without a group separator still reads "1,000" as no number: keep a
  // character that no number text holds.
  built->group_ = FirstUnitOf(locale, LOCALE_STHOUSAND, u'\0');
  // Every unit of the basic plane mapped in one call; surrogates (and NUL, which
  // would end the text) stand as spaces there and map to themselves.
  built->upper_ = std::make_unique<char16_t[]>(65536);
  std::wstring units(65536, L' ');
  for (unsigned unit = 1; unit < 65536; ++unit)
    if (unit < 0xD800 || unit > 0xDFFF) units[unit] = static_cast<wchar_t>(unit);
  std::wstring upper(65536, L' ');
  const int mapped = LCMapStringEx(locale, LCMAP_UPPERCASE, units.data(), 65536, upper.data(), 65536, nullptr,
                                   nullptr, 0);
  for (unsigned unit = 0; unit < 65536; ++unit) {
    const bool keep = mapped != 65536 || unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF) ||
                      (upper[unit] >= 0xD800 && upper[unit] <= 0xDFFF);
    built->upper_[unit] = keep ? static_cast<char16_t>(unit) : static_cast<char16_t>(upper[unit]);
  }
  return built;
}

}  // namespace lorvane::platform
