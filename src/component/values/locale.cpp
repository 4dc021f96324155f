#include "component/values/locale.h"

#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <atomic>
#include <cstring>
#include <mutex>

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

std::mutex& LocaleMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<const UserLocale>& Installed() {
  static std::shared_ptr<const UserLocale> installed;
  return installed;
}

std::atomic<const UserLocale*> g_current{nullptr};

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

std::shared_ptr<const UserLocale> UserLocale::Named(const char* name) { return Build(name); }

std::shared_ptr<const UserLocale> UserLocale::FromEnvironment() {
  if (auto locale = Build("")) return locale;
  if (auto locale = Build("C.UTF-8")) return locale;
  return Build("C");
}

std::shared_ptr<const UserLocale> UserLocale::WithSeparators(char16_t decimal_separator,
                                                             char16_t group_separator) {
  std::shared_ptr<UserLocale> locale = Build("C.UTF-8");
  if (!locale) locale = Build("C");
  locale->decimal_ = decimal_separator;
  locale->group_ = group_separator;
  locale->name_ = "custom";
  return locale;
}

const UserLocale& CurrentLocale() {
  const UserLocale* current = g_current.load(std::memory_order_acquire);
  if (current != nullptr) return *current;
  std::lock_guard<std::mutex> lock(LocaleMutex());
  if (!Installed()) Installed() = UserLocale::FromEnvironment();
  g_current.store(Installed().get(), std::memory_order_release);
  return *Installed();
}

ScopedLocaleOverride::ScopedLocaleOverride(std::shared_ptr<const UserLocale> locale) {
  CurrentLocale();
  std::lock_guard<std::mutex> lock(LocaleMutex());
  previous_ = Installed();
  Installed() = std::move(locale);
  g_current.store(Installed().get(), std::memory_order_release);
}

ScopedLocaleOverride::~ScopedLocaleOverride() {
  std::lock_guard<std::mutex> lock(LocaleMutex());
  Installed() = std::move(previous_);
  g_current.store(Installed().get(), std::memory_order_release);
}

}  // namespace lorvane::platform
