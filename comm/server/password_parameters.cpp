/*
 * Both functions walk the same table of password parameters: one turns a user name and drive
 * version into the read telegram, the other recognises a UPID of either form, so an entry added to
 * the table serves both.
 */
#include "comm/server/password_parameters.h"

#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kReadParameter = 0x88;
constexpr uint8_t kReadStringParameter = 0x15;
constexpr uint8_t kMemory = 0x00;

std::string Bytes(std::initializer_list<uint8_t> bytes) {
  std::string text;
  for (uint8_t byte : bytes) text += static_cast<char>(byte);
  return text;
}
}  // namespace

std::string PasswordReadTelegram(const std::string& user_name, uint8_t version) {
  for (const TPasswordParameter& parameter : kPasswordParameters) {
    if (!SameText(user_name, parameter.UserName)) continue;
    // The upper four bits of the version choose the form: USER on 0x43 gives 15 00 44 70 10, on
    // 0x32 it gives 88 00 C0 0C, with the UPID low byte first.
    if ((version & 0xF0) == 0x40) {
      const uint16_t upid = parameter.StringUpid;
      return Bytes({kReadStringParameter, kMemory, static_cast<uint8_t>(upid & 0xFF),
                    static_cast<uint8_t>(upid >> 8), kPasswordLength});
    }
    const uint16_t upid = parameter.Upid;
    return Bytes({kReadParameter, kMemory, static_cast<uint8_t>(upid & 0xFF),
                  static_cast<uint8_t>(upid >> 8)});
  }
  return "";
}

bool IsPasswordUpid(uint16_t upid) {
  for (const TPasswordParameter& parameter : kPasswordParameters) {
    if (upid == parameter.Upid || upid == parameter.StringUpid) return true;
  }
  return false;
}

}  // namespace tav
