/*
 * Keeps a string whose length is the capacity and counts how much of its front is content, so that
 * adding or clearing content leaves the string's length alone.
 */
#include "scripting/ports/str_buf.h"

#include <algorithm>

#include "runtime/exception.h"

namespace tav {

TStrBuf::TStrBuf(int32_t capacity) : storage_(static_cast<size_t>(capacity), '\0') {}

void TStrBuf::Add(const std::string& text) {
  // Since the count never exceeds the capacity, the difference cannot wrap.
  if (text.size() > storage_.size() - static_cast<size_t>(count_))
    throw Exception("TStrBuf.Add: buffer overrun");
  storage_.replace(static_cast<size_t>(count_), text.size(), text);
  count_ += static_cast<int32_t>(text.size());
}

void TStrBuf::Resize(int32_t capacity) {
  storage_.resize(static_cast<size_t>(capacity), '\0');
  count_ = std::min(count_, capacity);
}

std::string TStrBuf::Copy(int32_t start, int32_t count) const {
  // With 5 bytes of content, start 4 and count 10 give from 3 and the last 2 bytes.
  const int32_t from = std::max(start, 1) - 1;
  if (from >= count_) return "";
  return storage_.substr(static_cast<size_t>(from),
                         static_cast<size_t>(std::min(count, count_ - from)));
}

void TStrBuf::SetReceived(const std::string& bytes) {
  count_ = static_cast<int32_t>(std::min(bytes.size(), storage_.size()));
  storage_.replace(0, static_cast<size_t>(count_), bytes, 0, static_cast<size_t>(count_));
}

}  // namespace tav
