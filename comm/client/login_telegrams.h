#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The RAM address of the drive's firmware name by the version's generation: 2x 0x200748,
// 3x 0xA2000748, 4x 0x300830; 0 for another generation.
uint32_t FirmwareNameAddress(uint8_t version);

// The telegram that reads the drive's firmware name: a block read (30) of 32 bytes at the name's
// address, in the low address_width bytes of it; empty for another generation or for a width
// other than 3 or 4.
std::string FirmwareNameTelegram(uint8_t version, uint8_t address_width);

// The firmware name in the answer to its read: up to 32 bytes after code and status, ending
// before the first zero byte, without trailing blanks and FF bytes.
std::string ReadFirmwareName(const std::string& reply);

// The password in the answer to its read: up to 16 bytes after code and status, ending before the
// first zero byte.
std::string ReadPassword(const std::string& reply);

}  // namespace tav
