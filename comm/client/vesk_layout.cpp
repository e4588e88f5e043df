/*
 * Guards the widths that a drive reports before telegrams are built with them. The overloads that
 * take a connection read its value and pass it to the overload that takes a byte, and both kinds
 * end in Checked, which returns an accepted value unchanged.
 */
#include "comm/client/vesk_layout.h"

#include "comm/client/vesk_connection.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kLargestWidth = 4;  // addresses and data words are 32-bit values

// Throws for 0 and for more than 4: with operation "Read", a word size of 5 gives "Read: word size
// 5 of the drive is out of range (1 to 4)".
uint8_t Checked(uint8_t bytes, const std::string& operation, const char* what) {
  if (bytes == 0 || bytes > kLargestWidth) {
    throw Exception(Format("%s: %s %d of the drive is out of range (1 to %d)", operation, what,
                           bytes, kLargestWidth));
  }
  return bytes;
}
}  // namespace

uint8_t CheckedAddressWidth(const TVeskConnection& service, const std::string& operation) {
  return CheckedAddressWidth(service.GetAddressWidth(), operation);
}

uint8_t CheckedAddressWidth(uint8_t width, const std::string& operation) {
  return Checked(width, operation, "address width");
}

uint8_t CheckedWordSize(const TVeskConnection& service, const std::string& operation) {
  return CheckedWordSize(service.GetWordSize(), operation);
}

uint8_t CheckedWordSize(uint8_t word_size, const std::string& operation) {
  return Checked(word_size, operation, "word size");
}

}  // namespace tav
