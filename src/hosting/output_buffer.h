// Output of the command line: text gathered in a buffer and written to a stream in large
// pieces, so that a long answer (a large Array) is never held whole in memory.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "component/values/utf.h"

namespace lorvane {

class OutputBuffer {
 public:
  // Without a stream, everything stays in the buffer (for tests and for building a text).
  OutputBuffer() = default;
  explicit OutputBuffer(std::FILE* stream) : stream_(stream) {}
  OutputBuffer(const OutputBuffer&) = delete;  // it owns unwritten text of one stream
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(char c) {
    text_.push_back(c);
    if (text_.size() >= kChunk) Drain();
  }
  void Append(std::string_view piece) {
    text_.append(piece);
    if (text_.size() >= kChunk) Drain();
  }
  // A text of the component, encoded as UTF-8 straight into the buffer.
  void AppendUtf16(std::u16string_view piece) { AppendWith([piece](std::string& text) { AppendUtf8(piece, text); }); }
  // Lets `write` append to the buffered text itself: a writer of its own (a number's
  // text) then needs no piece of its own to copy from.
  template <class Write>
  void AppendWith(Write write) {
    write(text_);
    if (text_.size() >= kChunk) Drain();
  }
  // Writes what is buffered and flushes the stream; false once a write has failed.
  bool Flush();
  bool failed() const { return failed_; }
  // The buffered text (everything written so far when there is no stream).
  const std::string& text() const { return text_; }
  std::string Take() { return std::move(text_); }
  // Forgets the buffered text and keeps its storage, for a buffer reused cell after cell.
  void Clear() { text_.clear(); }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  static void AppendUtf8(std::u16string_view piece, std::string& text);
  void Drain();
  std::FILE* stream_ = nullptr;
  std::string text_;
  bool failed_ = false;
};

}  // namespace lorvane
