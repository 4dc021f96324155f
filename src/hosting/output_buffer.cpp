#include "hosting/output_buffer.h"

namespace lorvane {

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
