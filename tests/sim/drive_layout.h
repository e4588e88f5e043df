#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tav::sim {

// What a simulated drive answers to the version request, and the layout its memory commands
// follow: addresses of address_width bytes, data words of word_size bytes, low byte first; an
// address counts units, units_per_word of them to a data word, so that the byte an address
// names is address × word_size / units_per_word.
struct DriveLayout {
  uint8_t version = 0x20;
  uint8_t address_width = 3;
  uint8_t word_size = 2;
  uint8_t units_per_word = 2;
  uint8_t max_buffer_size = 255;
  std::array<uint16_t, 4> words{};  // the second is the device type
  uint32_t flash_base = 0x080000;
  std::string name = "TAV Sim Drive";  // up to 16 characters

  // The byte of memory an address names; the address of a byte.
  uint64_t ByteOf(uint32_t address) const;
  uint32_t AddressOf(uint64_t byte) const;
  // The answer to the version request: code 01, status 0 and the fields of the layout.
  std::string VersionAnswer() const;
};

// The two kinds of memory drives have, for tables of tests: an address for each byte ("Bytes",
// the default layout), or one address for each word of two bytes ("Words").
struct MemoryKind {
  const char* name;
  DriveLayout layout;
};
std::vector<MemoryKind> MemoryKinds();
// A test's parameter shows by its name.
void PrintTo(const MemoryKind& kind, std::ostream* out);

}  // namespace tav::sim
