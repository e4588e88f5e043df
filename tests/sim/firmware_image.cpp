/*
 * Builds and checks firmware images and writes bytes out as Intel HEX text. Make and NameOfWhole
 * are counterparts that share the header offsets below and take Crc32 over the body alone, so a
 * changed name does not show in the checksum. IntelHex knows nothing of the image format; it takes
 * plain bytes and leaves the step from bytes to drive addresses to the DriveLayout.
 */
#include "tests/sim/firmware_image.h"

#include <array>

#include "tests/sim/little_endian.h"

namespace tav::sim {

namespace {
// Leaves out the zero that ends kMark. The length is thus at 4, the CRC at 8, the name at 12 and
// the body at 44.
constexpr size_t kMarkSize = 4;
constexpr size_t kLengthAt = kMarkSize;
constexpr size_t kCrcAt = kLengthAt + 4;
constexpr size_t kNameAt = kCrcAt + 4;

// Entry i is byte i after its eight bit steps, which lets Crc32 take a whole byte with each
// lookup.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < table.size(); ++i) {
    uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = value & 1 ? 0xEDB88320 ^ (value >> 1) : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr size_t kHexRecordSize = 16;
constexpr uint8_t kHexData = 0x00;
constexpr uint8_t kHexEnd = 0x01;
constexpr uint8_t kHexExtendedLinearAddress = 0x04;

// One record: its count, the low 16 bits of its address, its type, its data and the checksum
// that makes the sum of all its bytes 0.
std::string HexRecord(uint16_t address, uint8_t type, const std::string& data) {
  std::string bytes{static_cast<char>(data.size()), static_cast<char>(address >> 8),
                    static_cast<char>(address & 0xFF), static_cast<char>(type)};
  bytes += data;
  uint8_t sum = 0;
  for (char byte : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
  // The upper address 0010h gives 02 00 00 04 00 10, whose sum is 16h, so the checksum is EAh.
  bytes += static_cast<char>(-sum);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = ":";
  for (char byte : bytes) {
    // Cast before the shift, since a signed char from 80h on would give a negative index.
    line += kDigits[static_cast<uint8_t>(byte) >> 4];
    line += kDigits[static_cast<uint8_t>(byte) & 0x0F];
  }
  return line + "\r\n";
}
}  // namespace

std::string IntelHex(const std::string& bytes, uint32_t address, const DriveLayout& layout) {
  std::string hex;
  std::optional<uint16_t> upper;
  for (size_t at = 0; at < bytes.size(); at += kHexRecordSize) {
    // An empty upper differs from every number, so the first data record always gets an address
    // record before it, even for upper bits of 0.
    if (upper != address >> 16) {
      upper = static_cast<uint16_t>(address >> 16);
      hex += HexRecord(0, kHexExtendedLinearAddress,
                       {static_cast<char>(*upper >> 8), static_cast<char>(*upper & 0xFF)});
    }
    const std::string data = bytes.substr(at, kHexRecordSize);
    hex += HexRecord(static_cast<uint16_t>(address & 0xFFFF), kHexData, data);
    address = layout.AddressOf(layout.ByteOf(address) + data.size());
  }
  return hex + HexRecord(0, kHexEnd, "");
}

uint32_t Crc32(const std::string& bytes) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t crc = 0xFFFFFFFF;
  for (char byte : bytes) crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFF;
}

std::string FirmwareImage::Make(const std::string& name, const std::string& body) {
  std::string padded = name.substr(0, kNameSize);
  padded.resize(kNameSize, '\0');
  return std::string(kMark, kMarkSize) + LittleEndian(static_cast<uint32_t>(body.size()), 4) +
         LittleEndian(Crc32(body), 4) + padded + body;
}

std::optional<uint32_t> FirmwareImage::BodyLength(const std::string& header) {
  if (header.size() < kHeaderSize || header.compare(0, kMarkSize, kMark) != 0) return std::nullopt;
  const uint32_t length = ReadLittleEndian(header, kLengthAt, 4);
  if (length > kMaxBody) return std::nullopt;
  return length;
}

std::optional<std::string> FirmwareImage::NameOfWhole(const std::string& image) {
  const std::optional<uint32_t> length = BodyLength(image);
  // Bytes after the body are ignored; a body shorter than its header says gives nothing.
  if (!length || image.size() < kHeaderSize + *length) return std::nullopt;
  if (Crc32(image.substr(kHeaderSize, *length)) != ReadLittleEndian(image, kCrcAt, 4)) {
    return std::nullopt;
  }
  return image.substr(kNameAt, kNameSize);
}

}  // namespace tav::sim
