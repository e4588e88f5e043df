#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tav {

class TVeskConnection;

// Reads a reply telegram from byte 1 on (the status, then the data) in the connection's memory
// layout, integers low byte first. A read past the end of the reply raises, as does a width out of
// range, with a message that begins with the operation.
class TTelegramReader {
 public:
  TTelegramReader(const std::string& reply, const TVeskConnection& service, std::string operation)
      : reply_(reply), service_(service), operation_(std::move(operation)) {}

  uint8_t Byte() { return static_cast<uint8_t>(Bytes(1)[0]); }
  uint16_t Word16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t Unsigned(uint8_t count);  // count bytes, at most 4
  uint32_t Address();                // the connection's address width
  uint32_t Address(uint8_t width);   // a width of 1 to 4 bytes
  uint32_t DataWord();               // the connection's word size
  std::string Bytes(size_t count);
  std::string Rest();                // every byte not read yet

 private:
  const std::string& reply_;
  const TVeskConnection& service_;
  const std::string operation_;
  size_t position_ = 1;  // byte 0 repeats the command code
};

}  // namespace tav
