/*
 * Turns integers and text into little-endian bytes and back, and snaps numbers to a step. The two
 * readers check the length before touching the text and then advance the caller's index, so
 * consecutive calls walk an image field by field. A read that raises leaves the index where it
 * was.
 */
#include "edition/table/zeb_bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/exception.h"

namespace tav {

namespace {
void Need(const std::string& text, size_t index, int count, const char* what) {
  if (count < 0 || index + static_cast<size_t>(count) > text.size()) {
    throw Exception(std::string(what) + ": short image");
  }
}
}  // namespace

int64_t ReadIntLE(const std::string& text, size_t& index, int count, const char* what) {
  Need(text, index, count, what);
  uint32_t value = 0;
  // Starts at the highest byte, so 34h 12h becomes 1234h; the uint8_t cast keeps bytes from 80h up
  // from sign-extending into the higher bits.
  for (int i = count; i-- > 0;) value = value << 8 | static_cast<uint8_t>(text[index + i]);
  index += static_cast<size_t>(count);
  return count == 4 ? static_cast<int64_t>(static_cast<int32_t>(value)) : value;
}

std::string ReadZString(const std::string& text, size_t& index, int count, const char* what) {
  Need(text, index, count, what);
  std::string field = text.substr(index, static_cast<size_t>(count));
  index += static_cast<size_t>(count);
  // Without a zero byte find returns npos and the whole field is kept.
  return field.substr(0, field.find('\0'));
}

std::string IntToBytes2LE(uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string IntToBytes4LE(uint32_t value) {
  return IntToBytes2LE(value) + IntToBytes2LE(value >> 16);
}

std::string ZeroPadded(const std::string& text, size_t size) {
  std::string padded = text.substr(0, size);
  padded.resize(size, '\0');
  return padded;
}

int32_t RoundToMultiple(int32_t value, int32_t step) {
  if (step == 0) return value;
  // The default rounding mode rounds halves to the even neighbour; a multiple beyond the range
  // stays the value's own bound.
  const double rounded = step * std::nearbyint(static_cast<double>(value) / step);
  // With step 1000, 2147483647 rounds to 2147484000, which the cast could not hold, so the result
  // is 2147483647.
  return static_cast<int32_t>(std::clamp(rounded, double{INT32_MIN}, double{INT32_MAX}));
}

}  // namespace tav
