#include "platform/regex_replacement.h"

#include <algorithm>

#include "component/values/copy_units.h"
#include "component/values/text_primitives.h"
#include "platform/compiled_regex.h"

namespace lorvane::platform {

namespace {
bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
}  // namespace

void ReplacementTemplate::Assign(std::u16string_view replacement, const CompiledRegex& regex) {
  replacement_ = replacement;
  pieces_.clear();
  literal_length_ = 0;
  text_pieces_ = 0;
  const std::size_t n = replacement.size();
  const uint32_t group_count = regex.group_count();
  std::size_t literal_start = 0;
  // Ends the literal run before `end` and adds `piece`, which covers the replacement up
  // to `resume`.
  auto add = [&](std::size_t end, Piece piece, std::size_t resume) {
    if (end > literal_start) pieces_.push_back({Kind::kLiteral, 0, literal_start, end - literal_start});
    pieces_.push_back(piece);
    literal_start = resume;
  };
  std::size_t i = 0;
  while (i + 1 < n) {
    if (replacement[i] != u'$') {
      ++i;
      continue;
    }
    const char16_t next = replacement[i + 1];
    if (next == u'$') {
      add(i, {Kind::kLiteral, 0, i, 1}, i + 2);
      i += 2;
    } else if (next == u'&') {
      add(i, {Kind::kGroup, 0, 0, 0}, i + 2);
      i += 2;
    } else if (next == u'`') {
      add(i, {Kind::kBefore, 0, 0, 0}, i + 2);
      i += 2;
    } else if (next == u'\'') {
      add(i, {Kind::kAfter, 0, 0, 0}, i + 2);
      i += 2;
    } else if (IsDigit(next)) {
      const uint32_t one = static_cast<uint32_t>(next - u'0');
      const bool has_second = i + 2 < n && IsDigit(replacement[i + 2]);
      const uint32_t two = has_second ? one * 10 + static_cast<uint32_t>(replacement[i + 2] - u'0') : 0;
      if (has_second && two >= 1 && two <= group_count) {
        add(i, {Kind::kGroup, two, 0, 0}, i + 3);
        i += 3;
      } else if (one >= 1 && one <= group_count) {
        add(i, {Kind::kGroup, one, 0, 0}, i + 2);
        i += 2;
      } else {
        ++i;  // "$0", "$00" and references to missing groups stay as written
      }
    } else if (next == u'<' && regex.has_named_groups()) {
      const std::size_t close = replacement.find(u'>', i + 2);
      if (close == std::u16string_view::npos) {
        ++i;
        continue;
      }
      const uint32_t group = regex.GroupNumber(replacement.substr(i + 2, close - i - 2));
      // An unknown name gives "", as an unset group does.
      add(i, group > 0 ? Piece{Kind::kGroup, group, 0, 0} : Piece{Kind::kLiteral, 0, 0, 0}, close + 1);
      i = close + 1;
    } else {
      ++i;
    }
  }
  if (n > literal_start) pieces_.push_back({Kind::kLiteral, 0, literal_start, n - literal_start});
  for (const Piece& piece : pieces_) {
    if (piece.kind == Kind::kLiteral) literal_length_ += piece.length;
    else ++text_pieces_;
  }
}


char16_t* ReplacementTemplate::WriteTo(char16_t* out, std::u16string_view text,
                                       std::span<const std::size_t> groups) const {
  const std::size_t match_start = groups[0];
  const std::size_t match_end = std::min(groups[1], text.size());
  for (const Piece& piece : pieces_) {
    switch (piece.kind) {
      case Kind::kLiteral:
        out = CopyUnits(replacement_.data() + piece.offset, piece.length, out);
        break;
      case Kind::kGroup: {
        const std::size_t start = groups[2 * piece.group];
        const std::size_t end = groups[2 * piece.group + 1];
        if (start != kUnsetOffset && end >= start) out = CopyUnits(text.data() + start, end - start, out);
        break;
      }
      case Kind::kBefore:
        out = CopyUnits(text.data(), match_start, out);
        break;
      case Kind::kAfter:
        out = CopyUnits(text.data() + match_end, text.size() - match_end, out);
        break;
    }
  }
  return out;
}

std::size_t ReplacementTemplate::Length(std::u16string_view text, std::span<const std::size_t> groups) const {
  std::size_t length = 0;
  for (const Piece& piece : pieces_) {
    switch (piece.kind) {
      case Kind::kLiteral: length += piece.length; break;
      case Kind::kGroup: {
        const std::size_t start = groups[2 * piece.group];
        const std::size_t end = groups[2 * piece.group + 1];
        if (start != kUnsetOffset && end >= start) length += end - start;
        break;
      }
      case Kind::kBefore: length += groups[0]; break;
      case Kind::kAfter: length += text.size() - std::min(groups[1], text.size()); break;
    }
  }
  return length;
}

bool ReplacedText::Add(std::span<const std::size_t> groups) {
  const std::size_t gap = groups[0] > copied_ ? groups[0] - copied_ : 0;
  // The room for the replacement: its bound, unless the bound is far above it (many
  // pieces of a long text) or could pass the limit; then its exact length, which reads the
  // match's groups a second time.
  std::size_t added = expansion_.LengthBound(text_.size());
  if (added > kExactLengthAbove || written_ + gap + added > kMaxTextLength) {
    added = expansion_.Length(text_, groups);
    length_ = CheckTextLength(written_ + gap + added);
    if (!length_.ok()) return false;
  }
  if (written_ + gap + added > changed_.size()) MakeRoom(written_ + gap + added, added);
  // The gap and the replacement written into the room: a few copies, instead of an
  // append (with its checks) a piece.
  char16_t* out = CopyUnits(text_.data() + copied_, gap, changed_.data() + written_);
  out = expansion_.WriteTo(out, text_, groups);
  written_ = static_cast<std::size_t>(out - changed_.data());
  copied_ = std::max(copied_, groups[1]);
  return true;
}

void ReplacedText::MakeRoom(std::size_t needed, std::size_t added) {
  // At first, room for the text with one replacement more: most results need no more. A
  // bound far above the text's size (many pieces) makes room for no more than twice it.
  // Later, twice the room there is.
  const std::size_t wanted =
      changed_.empty() ? text_.size() + std::min(added, text_.size() + 64) : 2 * changed_.size();
  changed_.resize(std::max(needed, std::min(wanted, kMaxTextLength)));
}

Outcome<std::u16string> ReplacedText::Finish() {
  LV_TRY(length_);
  const std::size_t from = std::min(copied_, text_.size());
  const std::size_t length = written_ + (text_.size() - from);
  LV_TRY(CheckTextLength(length));
  if (length > changed_.size()) changed_.resize(length);
  CopyUnits(text_.data() + from, text_.size() - from, changed_.data() + written_);
  changed_.resize(length);
  return std::move(changed_);
}

}  // namespace lorvane::platform
