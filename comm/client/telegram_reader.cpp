/*
 * Decodes a reply field by field; each read ends in Bytes, which alone checks the length and moves
 * position_, so a read that raises consumes nothing.
 */
#include "comm/client/telegram_reader.h"

#include "comm/server/protocol_values.h"
#include "comm/client/vesk_layout.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

uint32_t TTelegramReader::Unsigned(uint8_t count) {
  return static_cast<uint32_t>(BytesToInt64LE(Bytes(count), count));
}

uint32_t TTelegramReader::Address() {
  return Unsigned(CheckedAddressWidth(service_, operation_));
}

uint32_t TTelegramReader::Address(uint8_t width) {
  return Unsigned(CheckedAddressWidth(width, operation_));
}

uint32_t TTelegramReader::DataWord() { return Unsigned(CheckedWordSize(service_, operation_)); }

std::string TTelegramReader::Bytes(size_t count) {
  // The first test keeps the subtraction from wrapping: an empty reply has size 0 while position_
  // starts at 1. For the same reason Rest raises on an empty reply but returns "" for one byte.
  if (position_ > reply_.size() || count > reply_.size() - position_) {
    throw Exception(Format("%s: a reply of %d bytes is too short", operation_,
                           static_cast<int>(reply_.size())));
  }
  std::string bytes = reply_.substr(position_, count);
  position_ += count;
  return bytes;
}

std::string TTelegramReader::Rest() {
  return Bytes(reply_.size() > position_ ? reply_.size() - position_ : 0);
}

}  // namespace tav
