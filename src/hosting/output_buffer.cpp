#include "hosting/output_buffer.h"

namespace lorvane {

// Most texts are ASCII, which narrows unit by unit in one branch-free pass: for a text of
// a few units, that is about half the general encoder's time.
void OutputBuffer::AppendUtf8(std::u16string_view piece, std::string& text) {
  const std::size_t at = text.size(), size = piece.size();
  text.resize(at + size);
  const char16_t* in = piece.data();
  char* out = text.data() + at;
  char16_t bits = 0;
  for (std::size_t i = 0; i < size; ++i) {
    bits |= in[i];
    out[i] = static_cast<char>(in[i]);
  }
  if (bits < 0x80) return;
  text.resize(at);
  AppendUtf16AsUtf8(piece, text);
}

void OutputBuffer::Drain() {
  if (stream_ == nullptr || text_.empty()) return;
  if (!failed_ && std::fwrite(text_.data(), 1, text_.size(), stream_) != text_.size()) failed_ = true;
  text_.clear();
}

bool OutputBuffer::Flush() {
  Drain();
  if (stream_ != nullptr && !failed_ && std::fflush(stream_) != 0) failed_ = true;
  return !failed_;
}

}  // namespace lorvane
