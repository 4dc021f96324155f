// Failures inside the component.
//
// A step that cannot be completed (a conversion, a text primitive given a bad position,
// a host call, a regular expression) reports a Failure: a code and a description. It
// travels up by return value, as an Outcome<T>, never by exception: some functions fail
// on every call whose text holds no match, and batch runs make millions of calls, so the
// not-found path must cost no more than a branch.
//
// The trap of a public function (see method_table.h) is the one place where a Failure
// turns into a result. Functions without a trap end the call with a failure status that
// carries the Failure's code and description.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace lorvane {

// Failure codes. The numbers follow the automation runtime's error numbers where one
// fits, so that hosts that show a number show a familiar one.
enum class FailureCode : int32_t {
  kInvalidArgument = 5,   // "Invalid procedure call or argument": bad position, length, range
  kOverflow = 6,          // a number outside the range of the whole number asked for
  kOutOfMemory = 7,       // an allocation or a bounded table would exceed its cap
  kTypeMismatch = 13,     // a value of a kind that the conversion does not accept
  kHostError = 1004,      // a host function answered with an error value
  kNoHost = 429,          // no host application can be created or attached
  kRegexError = 5017,     // the regular-expression service cannot use the pattern
  kBudgetExceeded = 5018, // a search ran into its work budget or a match limit
  kNoWindowToolkit = 32812, // the host has no window toolkit for a dialog
  kHostBusy = 50290,        // the running host is busy (editing a cell, a dialog open)
  kHostNotReady = 40040,    // the running host refuses calls for now
};

struct Failure {
  FailureCode code = FailureCode::kInvalidArgument;
  std::u16string description;
  // The host's own error number when a host call failed with an error value (2015 for
  // #VALUE!); 0 otherwise.
  int32_t host_error = 0;
};

Failure MakeFailure(FailureCode code, std::u16string_view description, int32_t host_error = 0);
Failure TypeMismatch(std::u16string_view what = u"Type mismatch");
Failure InvalidArgument(std::u16string_view what = u"Invalid procedure call or argument");
Failure OverflowFailure(std::u16string_view what = u"Overflow");

// What Outcome's accessors do when asked for the side it does not hold.
[[noreturn]] void OutcomeWrongSide();

// The tag of the Outcome constructor that makes its value in place.
struct MadeBy {};

// The result of a step: a value, or the Failure that stopped it. A tagged union rather
// than std::variant: building, moving and destroying one is a branch and the member's
// own work, with no visit, which counts on paths that make millions of calls.
template <class T>
class [[nodiscard]] Outcome {
 public:
  // Implicit by design; a value is moved in once (a by-value parameter would move twice).
  Outcome(const T& value) : ok_(true) { new (&value_) T(value); }  // NOLINT
  Outcome(T&& value) : ok_(true) { new (&value_) T(std::move(value)); }  // NOLINT
  Outcome(Failure failure) : ok_(false) { new (&failure_) Failure(std::move(failure)); }  // NOLINT
  // The value that make() returns, made in its place here: no move of it. For a result
  // built just before it is returned, whose move would read back at once the words that
  // were just written apart, which the processor waits for.
  //
  //   Outcome<WorksheetValue> result(MadeBy{}, [&] { return BuildList(); });
  template <class Make>
  Outcome(MadeBy, Make&& make) : ok_(true) {
    new (&value_) T(std::forward<Make>(make)());
  }

  Outcome(const Outcome& other) requires std::is_copy_constructible_v<T> : ok_(other.ok_) {
    if (ok_) {
      new (&value_) T(other.value_);
    } else {
      new (&failure_) Failure(other.failure_);
    }
  }
  Outcome(Outcome&& other) noexcept(std::is_nothrow_move_constructible_v<T>) : ok_(other.ok_) {
    if (ok_) {
      new (&value_) T(std::move(other.value_));
    } else {
      new (&failure_) Failure(std::move(other.failure_));
    }
  }
  Outcome& operator=(const Outcome& other) requires std::is_copy_constructible_v<T> {
    if (this != &other) {
      Outcome copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  Outcome& operator=(Outcome&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
    if (this == &other) return *this;
    if constexpr (std::is_move_assignable_v<T>) {
      if (ok_ && other.ok_) {
        value_ = std::move(other.value_);
        return *this;
      }
    }
    // Taken out first: `other` may live inside what this one is about to destroy.
    Outcome taken(std::move(other));
    Destroy();
    ok_ = taken.ok_;
    if (ok_) {
      new (&value_) T(std::move(taken.value_));
    } else {
      new (&failure_) Failure(std::move(taken.failure_));
    }
    return *this;
  }
  // A value assigned in place: no temporary Outcome.
  Outcome& operator=(T&& value) {
    if (ok_) {
      value_ = std::move(value);
    } else {
      failure_.~Failure();  // `value` cannot live inside a failure
      new (&value_) T(std::move(value));
      ok_ = true;
    }
    return *this;
  }
  Outcome& operator=(const T& value) {
    T copy(value);
    return *this = std::move(copy);
  }
  ~Outcome() { Destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok(); }

  // value() requires ok(), failure() requires !ok(); the other side throws
  // std::logic_error.
  T& value() & { return Checked(true).value_; }
  const T& value() const& { return Checked(true).value_; }
  T&& value() && { return std::move(Checked(true).value_); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Failure& failure() const& { return Checked(false).failure_; }
  Failure&& failure() && { return std::move(Checked(false).failure_); }

 private:
  Outcome& Checked(bool ok) {
    if (ok_ != ok) OutcomeWrongSide();
    return *this;
  }
  const Outcome& Checked(bool ok) const {
    if (ok_ != ok) OutcomeWrongSide();
    return *this;
  }
  void Destroy() noexcept {
    if (ok_) {
      value_.~T();
    } else {
      failure_.~Failure();
    }
  }

  bool ok_;
  union {
    T value_;
    Failure failure_;
  };
};

// Outcome of a step that gives nothing back.
struct Done {};
using Status = Outcome<Done>;
inline Status Ok() { return Done{}; }

}  // namespace lorvane

#define LV_CONCAT_INNER(a, b) a##b
#define LV_CONCAT(a, b) LV_CONCAT_INNER(a, b)

// Evaluates an Outcome expression and returns its Failure from the enclosing function
// when it failed.
#define LV_TRY(expr)                                          \
  do {                                                        \
    auto&& lv_try_outcome = (expr);                           \
    if (!lv_try_outcome.ok()) return std::move(lv_try_outcome).failure(); \
  } while (0)

// Declares `lhs` from the value of an Outcome expression, or returns its Failure.
#define LV_ASSIGN(lhs, expr) LV_ASSIGN_IMPL(LV_CONCAT(lv_outcome_, __LINE__), lhs, expr)
#define LV_ASSIGN_IMPL(tmp, lhs, expr)                 \
  auto tmp = (expr);                                   \
  if (!tmp.ok()) return std::move(tmp).failure();      \
  lhs = std::move(tmp).value()
