#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TVeskConnection;

// The connection's address width and word size as telegrams use them. Both come from the drive
// and are refused unless 1 to 4 bytes, with a message that begins with the operation.
uint8_t CheckedAddressWidth(const TVeskConnection& service, const std::string& operation);
uint8_t CheckedWordSize(const TVeskConnection& service, const std::string& operation);
uint8_t CheckedAddressWidth(uint8_t width, const std::string& operation);
uint8_t CheckedWordSize(uint8_t word_size, const std::string& operation);

}  // namespace tav
