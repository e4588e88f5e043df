#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tav {

class TVeskConnection;

// What a drive tells of itself in its answer to the version request: its protocol version, its
// memory layout, four identity words (the second is the device type), the flash base address and
// its name.
struct TVersionAnswer {
  uint8_t Version = 0;
  uint8_t AddressWidth = 0;
  uint8_t WordSize = 0;
  uint8_t AddressUnitsPerWord = 0;
  uint8_t MaxBufferSize = 0;
  std::array<uint16_t, 4> Words{};
  uint32_t FlashBaseAddr = 0;
  std::string DeviceName;  // up to 16 characters

  // Reads the reply telegram (code, status, fields); a reply too short for its fields, or an
  // address width out of range, raises with a message that begins with the operation. The
  // service only lends the reader its layout.
  static TVersionAnswer Read(const std::string& reply, const TVeskConnection& service,
                             const std::string& operation);
  // The layout of a "LoginData" text: eight hexadecimal digits, two each for the address width,
  // the word size, the address units per word and the buffer size; the version is 0x20 and the
  // rest 0. Another text raises with a message that begins with the operation.
  static TVersionAnswer FromLoginData(const std::string& text, const std::string& operation);

  // Raises, beginning with the operation, when a value the drive gave cannot work: an address
  // width or word size other than 1 to 4, no address unit per word, or a buffer without room for
  // a block write of one data word.
  void CheckLayout(const std::string& operation) const;
};

}  // namespace tav
