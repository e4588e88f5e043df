/*
 * Builds wider numbers and texts from single-byte reads and writes, low byte first, so the stored
 * form does not depend on the machine's byte order.
 */
#include "script/sl_char_stream.h"

namespace tav {

uint16_t TSLCharStream::ReadWord() {
  // A statement of its own, because the two operands of | may be evaluated in either order; the
  // bytes 0x34, 0x12 must give 0x1234.
  const uint16_t low = Read();
  return static_cast<uint16_t>(low | Read() << 8);
}

void TSLCharStream::WriteWord(uint16_t value) {
  Write(static_cast<uint8_t>(value));
  Write(static_cast<uint8_t>(value >> 8));
}

int64_t TSLCharStream::ReadInt64() {
  uint64_t value = 0;
  for (int shift = 0; shift < 64; shift += 8) value |= uint64_t{Read()} << shift;
  return static_cast<int64_t>(value);
}

void TSLCharStream::WriteInt64(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) Write(static_cast<uint8_t>(bits >> shift));
}

// The stop byte is consumed but left out of the result, so the next read starts after it.
std::string TSLCharStream::ReadUntil(const TSLCharSet& stops) {
  std::string text;
  while (!Eof()) {
    const uint8_t byte = Read();
    if (stops.test(byte)) break;
    text += static_cast<char>(byte);
  }
  return text;
}

std::string TSLCharStream::ReadString(int64_t count) {
  std::string text;
  for (int64_t i = 0; i < count && !Eof(); ++i) text += static_cast<char>(Read());
  return text;
}

void TSLCharStream::WriteString(const std::string& text) {
  for (const char c : text) Write(static_cast<uint8_t>(c));
}

}  // namespace tav
