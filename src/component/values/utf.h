// UTF-8 and UTF-16 at the edges of the component.
//
// Written here rather than taken from a library: the component keeps lone surrogates
// (a text is any sequence of code units), which the standard library's deprecated
// converters and ICU's strict mode reject, and the conversion is a few dozen lines.
#pragma once

#include <string>
#include <string_view>

namespace lorvane {

// Decodes UTF-8; each malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Encodes UTF-16; a lone surrogate becomes U+FFFD (UTF-8 cannot carry it).
std::string Utf16ToUtf8(std::u16string_view text);

// The same conversions into a buffer the caller keeps, so that text converted again and
// again (a cell a row) reuses one allocation: `out` is replaced, or appended to.
void Utf8ToUtf16(std::string_view text, std::u16string& out);
void AppendUtf16AsUtf8(std::u16string_view text, std::string& out);

}  // namespace lorvane
