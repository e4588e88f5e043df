#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/sim/drive_layout.h"

namespace tav::sim {

// The firmware image a simulated drive boots from its flash base: the mark "TAVF", the length of
// the body and the CRC-32 of the body (32-bit, low byte first), the firmware's name in 32 bytes
// (padded with zero bytes), then the body.
struct FirmwareImage {
  static constexpr char kMark[] = "TAVF";
  static constexpr size_t kNameSize = 32;
  static constexpr size_t kHeaderSize = 4 + 4 + 4 + kNameSize;
  static constexpr uint32_t kMaxBody = 1u << 24;

  // The image of the name (cut to 32 bytes) and the body.
  static std::string Make(const std::string& name, const std::string& body);
  // The body's length that a header names; nothing without the mark or past kMaxBody.
  static std::optional<uint32_t> BodyLength(const std::string& header);
  // The 32 name bytes of an image that is whole: its mark, length and CRC-32 match.
  static std::optional<std::string> NameOfWhole(const std::string& image);
};

// The bytes as an Intel HEX file (upper-case digits, lines ended by CR LF) for a drive of the
// layout: records of 16 bytes whose addresses are the drive's, from address on, each the units
// after the one before that its bytes span; an extended linear address record wherever the upper
// 16 bits of the address change; the end record last.
std::string IntelHex(const std::string& bytes, uint32_t address, const DriveLayout& layout);

// The CRC-32 of IEEE 802.3 (reflected, polynomial EDB88320h, initial and final value FFFFFFFFh).
uint32_t Crc32(const std::string& bytes);

}  // namespace tav::sim
