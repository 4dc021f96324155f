// The replacement text of a regular-expression replacement, read by JavaScript's rules.
//
// PCRE2's own substitution rejects $&, $` and $', reads $0 as the whole match and fails
// on an unset group, so the rules are written here, over the offsets of a match:
//   $$         a "$"
//   $&         the whole match
//   $`  $'     the text before the match, the text after it
//   $nn, $n    group nn when the pattern has that many groups, else group n (followed
//              by the second digit as it stands) when it has n, else the text as it
//              stands; $0 and $00 stay as they are; an unset group gives ""
//   $<name>    the named group (unset or unknown: ""), only when the pattern names
//              groups; otherwise the text as it stands
// Any other "$" is itself. The text is read once per replacement, not once per match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "component/values/failure.h"

namespace lorvane::platform {

class CompiledRegex;

class ReplacementTemplate {
 public:
  // `replacement` must outlive the template.
  ReplacementTemplate(std::u16string_view replacement, const CompiledRegex& regex) { Assign(replacement, regex); }
  // A template of no pieces, until Assign.
  ReplacementTemplate() = default;
  // Reads `replacement` for `regex` afresh, in the storage of the last one: a column whose
  // replacement or pattern changes from row to row reads it with no allocation.
  void Assign(std::u16string_view replacement, const CompiledRegex& regex);

  // Writes the replacement of one match of `text`, whose offsets are `groups` (as
  // CompiledRegex::groups() gives them), to `out`, which has room for Length() units, and
  // gives the place after the last one.
  char16_t* WriteTo(char16_t* out, std::u16string_view text, std::span<const std::size_t> groups) const;
  // How many units WriteTo would write, without writing them.
  std::size_t Length(std::u16string_view text, std::span<const std::size_t> groups) const;
  // At least Length() for any match of a text of `text_size` units: its literals, and the
  // whole text for each piece taken from it.
  std::size_t LengthBound(std::size_t text_size) const { return literal_length_ + text_pieces_ * text_size; }

 private:
  enum class Kind : uint8_t { kLiteral, kGroup, kBefore, kAfter };
  struct Piece {
    Kind kind;
    uint32_t group;       // kGroup: the group number, 0 for the whole match
    std::size_t offset;   // kLiteral: where it is in the replacement
    std::size_t length;   // kLiteral: how long
  };
  std::u16string_view replacement_;
  std::vector<Piece> pieces_;
  std::size_t literal_length_ = 0;  // the units of the kLiteral pieces
  std::size_t text_pieces_ = 0;     // the pieces of any other kind
};

// A text with its matches replaced, built match by match as a scan hands them out
// (leftmost first, never overlapping): the gaps and the replacements appended straight
// into one result, which stays within kMaxTextLength.
//
//   ReplacedText changed(text, expansion);
//   LV_TRY(regex.Scan(text, 0, global, budget, [&](auto groups) { return changed.Add(groups); }));
//   LV_ASSIGN(std::u16string result, changed.Finish());
class ReplacedText {
 public:
  // `text` and `expansion` must outlive it. The result is built in `storage` (emptied
  // first): a column body passes the text that its host gave back, so that a row's result
  // costs no allocation.
  ReplacedText(std::u16string_view text, const ReplacementTemplate& expansion, std::u16string storage = {})
      : text_(text), expansion_(expansion), changed_(std::move(storage)) {
    changed_.clear();
  }
  // Adds the replacement of one match; false (and Finish fails) when the result would grow
  // past kMaxTextLength.
  bool Add(std::span<const std::size_t> groups);
  // The text with every added match replaced, or the failure of a result too long.
  Outcome<std::u16string> Finish();

 private:
  // A replacement whose bound is above this many units is measured exactly before room
  // is made for it.
  static constexpr std::size_t kExactLengthAbove = 256;
  std::u16string_view text_;
  const ReplacementTemplate& expansion_;
  // Grows changed_ to at least `needed` units, the room that Add writes into.
  void MakeRoom(std::size_t needed, std::size_t added);

  // Room for the result, of which the first written_ units are written: its size is the
  // room, cut to the result by Finish.
  std::u16string changed_;
  std::size_t written_ = 0;
  std::size_t copied_ = 0;  // the text up to here is in changed_
  Status length_ = Ok();
};

}  // namespace lorvane::platform
