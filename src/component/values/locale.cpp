// What every system shares: the locale in place and its overrides. Building a locale
// from a name is the system's own (locale_posix.cpp, locale_windows.cpp).
#include "component/values/locale.h"

#include <atomic>
#include <mutex>

namespace lorvane::platform {

namespace {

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
