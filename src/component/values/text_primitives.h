// Text primitives on UTF-16 code units. Positions count from 1; lengths count units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "component/values/failure.h"

namespace lorvane {

// The first n units of s; all of s when n is at least its length; fails when n < 0.
Outcome<std::u16string> LeftText(std::u16string_view s, int64_t n);
// The last n units of s; all of s when n is at least its length; fails when n < 0.
Outcome<std::u16string> RightText(std::u16string_view s, int64_t n);
// The units of s from position start to its end, or at most n of them; "" when start is
// beyond the end; fails when start < 1 or n < 0.
Outcome<std::u16string> MidText(std::u16string_view s, int64_t start, std::optional<int64_t> n = std::nullopt);
// s with each unit upper-cased by the user's locale, one unit in and one out.
std::u16string UpperText(std::u16string_view s);
// The same into `out`, whose storage is kept (a text upper-cased call after call); `s`
// may be `out` itself, which is then upper-cased in place.
void UpperTextInto(std::u16string_view s, std::u16string& out);

// The longest text that a function builds: 2^27 units (256 MiB). A replacement that
// repeats a long text at every match could otherwise grow without bound; past this it
// fails with kOutOfMemory, which the traps handle, before taking the host's memory.
inline constexpr std::size_t kMaxTextLength = std::size_t{1} << 27;
// Ok while a text of `length` units stays within kMaxTextLength.
Status CheckTextLength(std::size_t length);

}  // namespace lorvane
