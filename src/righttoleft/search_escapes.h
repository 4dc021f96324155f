// Keeping the "~" escapes of a SEARCH find text intact when the text is reversed.
#pragma once

#include <string>
#include <string_view>

namespace lorvane {

// The find text rewritten so that its reversal means the same, read right to left: each
// "~" with the character after it (scanning from the left, pairs not overlapping) is one
// unit, written as that character and then "~", so that the reversal puts "~" back in
// front of it ("~?" becomes "?~", "~*" becomes "*~", "~~" stays). A "~" at the very end,
// which stands for itself, becomes "~~", so that it cannot escape what precedes it once
// reversed. Every other character is left as it is.
//
//   ReverseText(KeepEscapesThroughReversal(u"a~*b"))   // "b~*a": a literal "*" still
std::u16string KeepEscapesThroughReversal(std::u16string_view find_text);
// The same into `rewritten`, whose storage is kept (a find text rewritten row after row);
// `rewritten` must not hold find_text's units.
void KeepEscapesThroughReversalInto(std::u16string_view find_text, std::u16string& rewritten);

}  // namespace lorvane
