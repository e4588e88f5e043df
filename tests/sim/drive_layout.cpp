/*
 * Converts between drive addresses and byte offsets for a layout, and builds the version answer
 * from the same fields, so what a client is told and how the simulated memory computes agree.
 */
#include "tests/sim/drive_layout.h"

#include "tests/sim/little_endian.h"

namespace tav::sim {

namespace {
constexpr size_t kNameLength = 16;
}  // namespace

uint64_t DriveLayout::ByteOf(uint32_t address) const {
  // Widened to 64 bits before multiplying, so large addresses do not wrap. With one unit to a
  // two-byte word, address 0x1000 is byte 0x2000.
  return uint64_t{address} * word_size / (units_per_word ? units_per_word : 1);
}

uint32_t DriveLayout::AddressOf(uint64_t byte) const {
  // The division rounds down: in the "Words" layout bytes 0x2000 and 0x2001 both give address
  // 0x1000.
  return static_cast<uint32_t>(byte * units_per_word / (word_size ? word_size : 1));
}

std::string DriveLayout::VersionAnswer() const {
  std::string answer{'\x01',
                     '\0',
                     static_cast<char>(version),
                     static_cast<char>(address_width),
                     static_cast<char>(word_size),
                     static_cast<char>(units_per_word),
                     static_cast<char>(max_buffer_size)};
  for (uint16_t word : words) answer += LittleEndian(word, 2);
  answer += LittleEndian(flash_base, address_width);
  std::string padded = name.substr(0, kNameLength);
  padded.resize(kNameLength, '\0');
  return answer + padded;
}

std::vector<MemoryKind> MemoryKinds() {
  DriveLayout words;
  words.units_per_word = 1;
  return {{"Bytes", DriveLayout()}, {"Words", words}};
}

void PrintTo(const MemoryKind& kind, std::ostream* out) { *out << kind.name; }

}  // namespace tav::sim
