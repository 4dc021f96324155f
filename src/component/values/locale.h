// The user's locale: the decimal and group separators of number text, and upper-casing.
//
// The locale is the process's, taken from the environment in the usual order (LC_ALL, then
// the category's own variable, then LANG) without changing the process's global locale,
// so the component behaves the same inside a host that set its own. Tests can put another
// locale in place for a scope; the conversions read it through the same calls.
#pragma once

#include <memory>
#include <string>

namespace lorvane::platform {

class UserLocale {
 public:
  // The locale named by the environment; falls back to "C.UTF-8", then "C", when the
  // named one is not installed.
  static std::shared_ptr<const UserLocale> FromEnvironment();
  // A named locale ("de_DE.UTF-8"); nullptr when it is not installed.
  static std::shared_ptr<const UserLocale> Named(const char* name);
  // A locale with the given separators and the case mapping of "C.UTF-8": the seam for
  // tests of a comma locale on machines that have none installed.
  static std::shared_ptr<const UserLocale> WithSeparators(char16_t decimal_separator,
                                                          char16_t group_separator);

  char16_t decimal_separator() const { return decimal_; }
  char16_t group_separator() const { return group_; }
  // One code unit in, one out; surrogates and unmapped units pass unchanged.
  char16_t ToUpper(char16_t unit) const { return upper_[unit]; }
  const std::string& name() const { return name_; }

  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

 private:
  UserLocale() = default;
  static std::shared_ptr<UserLocale> Build(const char* name);
  std::string name_;
  char16_t decimal_ = u'.';
  char16_t group_ = u',';
  std::unique_ptr<char16_t[]> upper_;  // 65,536 entries
};

// The locale that the component uses now.
const UserLocale& CurrentLocale();

// Puts another locale in place until the object goes out of scope (tests only; not
// thread-safe against calls running at the same time).
class ScopedLocaleOverride {
 public:
  explicit ScopedLocaleOverride(std::shared_ptr<const UserLocale> locale);
  ~ScopedLocaleOverride();
  ScopedLocaleOverride(const ScopedLocaleOverride&) = delete;
  ScopedLocaleOverride& operator=(const ScopedLocaleOverride&) = delete;

 private:
  std::shared_ptr<const UserLocale> previous_;
};

}  // namespace lorvane::platform
