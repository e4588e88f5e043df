#pragma once

#include <cstdint>
#include <string>

namespace tav {

// A byte buffer of a fixed capacity for the scripts' serial ports: only its first Count bytes
// are its content.
class TStrBuf {
 public:
  explicit TStrBuf(int32_t capacity);

  int32_t Capacity() const { return static_cast<int32_t>(storage_.size()); }
  int32_t Count() const { return count_; }
  std::string Text() const { return storage_.substr(0, static_cast<size_t>(count_)); }

  // Appends the text after the content; past the capacity it raises "TStrBuf.Add: buffer
  // overrun" and changes nothing.
  void Add(const std::string& text);
  void Clear() { count_ = 0; }
  // Keeps the bytes below the new capacity.
  void Resize(int32_t capacity);
  // At most count bytes from position start (the first is 1; below it counts as 1), none beyond
  // the content.
  std::string Copy(int32_t start, int32_t count) const;
  // The bytes received into the buffer become its content, as many as it holds.
  void SetReceived(const std::string& bytes);

 private:
  std::string storage_;  // its length is the capacity
  int32_t count_ = 0;
};

}  // namespace tav
