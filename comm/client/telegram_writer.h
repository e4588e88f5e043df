#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TVeskConnection;

// Appends request data to a telegram in the connection's memory layout, integers low byte first.
// A width the drive gave out of range raises, with a message that begins with the operation.
class TTelegramWriter {
 public:
  TTelegramWriter(std::string& telegram, const TVeskConnection& service, std::string operation)
      : telegram_(telegram), service_(service), operation_(std::move(operation)) {}

  void AddByte(uint8_t value) { telegram_ += static_cast<char>(value); }
  void AddWord16(uint16_t value);
  void AddAddress(uint32_t address);  // the connection's address width
  void AddDataWord(uint32_t value);   // the connection's word size
  void AddBytes(const std::string& bytes) { telegram_ += bytes; }

 private:
  std::string& telegram_;
  const TVeskConnection& service_;
  const std::string operation_;
};

}  // namespace tav
