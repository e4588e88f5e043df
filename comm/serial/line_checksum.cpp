/*
 * Computes a 16-bit checksum byte by byte from a given start value and inserts it into a frame
 * ahead of the closing byte.
 */
#include "comm/serial/line_checksum.h"

namespace tav {

uint16_t LineChecksum(TLineChecksum type, uint16_t start, const std::string& bytes) {
  uint16_t sum = start;
  for (const unsigned char byte : bytes) {
    switch (type) {
      case lcAdd:
        sum = static_cast<uint16_t>(sum + byte);
        break;
      case lcCcittOld:
        // The reflected form takes the byte in at the low end and shifts right.
        sum ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
          sum = static_cast<uint16_t>((sum & 1) != 0 ? (sum >> 1) ^ 0x8408 : sum >> 1);
        }
        break;
      case lcCcitt:
        sum ^= static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit) {
          // The shift works on a wider int, so the cast is what drops the bit pushed out above bit
          // 15.
          sum = static_cast<uint16_t>((sum & 0x8000) != 0 ? (sum << 1) ^ 0x1021 : sum << 1);
        }
        break;
      default:
        break;
    }
  }
  return sum;
}

std::string FrameWithChecksum(TLineChecksum type, uint16_t start, const std::string& bytes,
                              uint16_t& checksum) {
  checksum = 0;
  if (type == lcNone || bytes.empty()) return bytes;
  const size_t last = bytes.size() - 1;
  // With nothing between the ends, the start value itself is the checksum. For lcAdd, start 0 and
  // the bytes 02 31 32 03, the sum covers 31 32 and is 0x0063, so the frame becomes 02 31 32 63 00
  // 03.
  const std::string covered = last > 1 ? bytes.substr(1, last - 1) : std::string();
  checksum = LineChecksum(type, start, covered);
  std::string frame = bytes.substr(0, last);
  frame += static_cast<char>(checksum & 0xFF);
  frame += static_cast<char>(checksum >> 8);
  frame += bytes[last];
  return frame;
}

}  // namespace tav
