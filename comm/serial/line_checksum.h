#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The 16-bit checksums of the serial terminal, over the bytes between a frame's first and last.
enum TLineChecksum : uint8_t {
  lcNone = 0,
  lcAdd = 1,        // the bytes' sum, carries beyond bit 15 dropped
  lcCcittOld = 2,   // CRC-16 of 0x1021 reflected (0x8408), no final XOR
  lcCcitt = 3,      // CRC-16 of 0x1021 most significant bit first, no final XOR
};

uint16_t LineChecksum(TLineChecksum type, uint16_t start, const std::string& bytes);

// The frame as sent: for a checksum type, the checksum of the bytes between the first and the
// last goes before the last byte, low byte first; the checksum is written to checksum.
std::string FrameWithChecksum(TLineChecksum type, uint16_t start, const std::string& bytes,
                              uint16_t& checksum);

}  // namespace tav
