/*
 * Builds words, integers, strings and blocks from the single-byte Read, Write and Eof that a
 * derived stream supplies. Strings go through ReadBlock and WriteBlock, so a stream that overrides
 * those two serves strings with them as well.
 */
#include "script/values/sl_char_stream.h"

#include <algorithm>

namespace tav {

uint16_t TSLCharStream::ReadWord() {
  // Read in a statement of its own, because the operands of | have no fixed order of evaluation;
  // the bytes 0x34, 0x12 give 0x1234.
  const uint16_t low = Read();
  return static_cast<uint16_t>(low | Read() << 8);
}

void TSLCharStream::WriteWord(uint16_t value) {
  Write(static_cast<uint8_t>(value));
  Write(static_cast<uint8_t>(value >> 8));
}

int64_t TSLCharStream::ReadInt64() {
  uint64_t value = 0;
  // Widened before the shift, which would otherwise overflow an int from the fifth byte on.
  for (int shift = 0; shift < 64; shift += 8) value |= uint64_t{Read()} << shift;
  return static_cast<int64_t>(value);
}

void TSLCharStream::WriteInt64(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) Write(static_cast<uint8_t>(bits >> shift));
}

std::string TSLCharStream::ReadUntil(const TSLCharSet& stops) {
  std::string text;
  while (!Eof()) {
    const uint8_t byte = Read();
    if (stops.test(byte)) break;
    text += static_cast<char>(byte);
  }
  return text;
}

int64_t TSLCharStream::ReadBlock(char* buffer, int64_t count) {
  int64_t read = 0;
  for (; read < count && !Eof(); ++read) buffer[read] = static_cast<char>(Read());
  return read;
}

void TSLCharStream::WriteBlock(const char* data, int64_t count) {
  for (int64_t i = 0; i < count; ++i) Write(static_cast<uint8_t>(data[i]));
}

std::string TSLCharStream::ReadString(int64_t count) {
  // In pieces, so that a count larger than the stream takes no more room than the stream.
  std::string text;
  char piece[4096];
  while (static_cast<int64_t>(text.size()) < count) {
    // A count of 5000 asks for 4096 bytes, then 904; a zero or negative count never gets here and
    // gives an empty string.
    const int64_t wanted =
        std::min<int64_t>(count - static_cast<int64_t>(text.size()), sizeof piece);
    const int64_t read = ReadBlock(piece, wanted);
    text.append(piece, static_cast<size_t>(read));
    if (read < wanted) break;
  }
  return text;
}

void TSLCharStream::WriteString(const std::string& text) {
  WriteBlock(text.data(), static_cast<int64_t>(text.size()));
}

}  // namespace tav
