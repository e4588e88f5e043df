/*
 * Builds the request for a drive's firmware name and takes the text out of the answers for name
 * and password, which share AnswerText and differ in length and trimming.
 */
#include "comm/client/login_telegrams.h"

#include "comm/server/password_parameters.h"

namespace tav {

namespace {
constexpr uint8_t kReadBlock = 0x30;
constexpr uint8_t kFirmwareNameLength = 32;
constexpr size_t kAnswerData = 2;  // after code and status

// Up to count bytes of the answer's data, ending before the first zero byte.
std::string AnswerText(const std::string& reply, size_t count) {
  if (reply.size() <= kAnswerData) return "";
  const std::string text = reply.substr(kAnswerData, count);
  // Without a zero byte find gives npos, and substr then keeps the whole text.
  return text.substr(0, text.find('\0'));
}
}  // namespace

uint32_t FirmwareNameAddress(uint8_t version) {
  switch (version & 0xF0) {
    case 0x20:
      return 0x200748;
    case 0x30:
      return 0xA2000748;
    case 0x40:
      return 0x300830;
    default:
      return 0;
  }
}

std::string FirmwareNameTelegram(uint8_t version, uint8_t address_width) {
  const uint32_t address = FirmwareNameAddress(version);
  if (address == 0 || (address_width != 3 && address_width != 4)) return "";
  std::string telegram(1, static_cast<char>(kReadBlock));
  // Low byte first: address 0x200748 in 3 bytes gives the telegram 30 48 07 20 20, the last byte
  // being the length.
  for (uint8_t i = 0; i < address_width; ++i) {
    telegram += static_cast<char>(address >> (8 * i) & 0xFF);
  }
  return telegram + static_cast<char>(kFirmwareNameLength);
}

std::string ReadFirmwareName(const std::string& reply) {
  std::string name = AnswerText(reply, kFirmwareNameLength);
  // Only the tail is cut, so blanks inside the name stay; a name of nothing but blanks and FF
  // bytes becomes empty.
  const size_t end = name.find_last_not_of(" \xFF");
  name.erase(end == std::string::npos ? 0 : end + 1);
  return name;
}

std::string ReadPassword(const std::string& reply) { return AnswerText(reply, kPasswordLength); }

}  // namespace tav
