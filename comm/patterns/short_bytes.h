#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace tav {

// A byte string of at most 255 bytes held inside a record that is copied byte for byte.
struct TShortBytes {
  uint8_t Length = 0;
  char Bytes[255] = {};

  // Bytes after the 255th are cut off.
  static TShortBytes Of(const std::string& bytes) {
    TShortBytes result;
    result.Length = static_cast<uint8_t>(std::min<size_t>(bytes.size(), sizeof Bytes));
    std::memcpy(result.Bytes, bytes.data(), result.Length);
    return result;
  }
  std::string Text() const { return std::string(Bytes, Length); }
};

}  // namespace tav
