#include "component/values/text_primitives.h"

#include "component/values/locale.h"

namespace lorvane {

Outcome<std::u16string> LeftText(std::u16string_view s, int64_t n) {
  if (n < 0) return InvalidArgument(u"Invalid procedure call or argument: negative length");
  return std::u16string(s.substr(0, static_cast<std::size_t>(n)));
}

Outcome<std::u16string> RightText(std::u16string_view s, int64_t n) {
  if (n < 0) return InvalidArgument(u"Invalid procedure call or argument: negative length");
  const std::size_t keep = static_cast<std::size_t>(n) < s.size() ? static_cast<std::size_t>(n) : s.size();
  return std::u16string(s.substr(s.size() - keep));
}

Outcome<std::u16string> MidText(std::u16string_view s, int64_t start, std::optional<int64_t> n) {
  if (start < 1) return InvalidArgument(u"Invalid procedure call or argument: start before the text");
  if (n && *n < 0) return InvalidArgument(u"Invalid procedure call or argument: negative length");
  const uint64_t offset = static_cast<uint64_t>(start - 1);
  if (offset >= s.size()) return std::u16string();
  const std::u16string_view rest = s.substr(static_cast<std::size_t>(offset));
  if (!n) return std::u16string(rest);
  return std::u16string(rest.substr(0, static_cast<std::size_t>(*n)));
}

std::u16string UpperText(std::u16string_view s) {
  std::u16string out;
  UpperTextInto(s, out);
  return out;
}

void UpperTextInto(std::u16string_view s, std::u16string& out) {
  const platform::UserLocale& locale = platform::CurrentLocale();
  if (s.data() != out.data() || s.size() != out.size()) out.assign(s);
  for (char16_t& unit : out) unit = locale.ToUpper(unit);
}

Status CheckTextLength(std::size_t length) {
  if (length > kMaxTextLength) return MakeFailure(FailureCode::kOutOfMemory, u"The result would be too long a text");
  return Ok();
}

}  // namespace lorvane
