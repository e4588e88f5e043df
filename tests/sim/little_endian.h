#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tav::sim {

// The unsigned number of count bytes from at on, low byte first; raises std::out_of_range for a
// byte past the end. Of more than eight bytes the low eight count.
inline uint64_t ReadLittleEndian(const std::string& bytes, size_t at, size_t count) {
  uint64_t value = 0;
  for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

// The value as count bytes, low byte first; bytes past the eighth are 0.
inline std::string LittleEndian(uint64_t value, size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(i < 8 ? value >> (8 * i) & 0xFF : 0);
  return bytes;
}

}  // namespace tav::sim
