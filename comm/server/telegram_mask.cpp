/*
 * Finds where the secret bytes of a telegram begin, so that MaskedHex can print them as stars.
 * Request must see each request before Reply sees its answer: a password read is harmless itself,
 * but leaves its code in answer_code_, by which Reply knows the answer to hide.
 */
#include "comm/server/telegram_mask.h"

#include <cstdint>

#include "comm/server/password_parameters.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kLogin = 0x01;
constexpr size_t kLoginText = 1;  // the text follows the code
// Parameter requests: code, memory sub-code, UPID low byte first, then a written value.
constexpr size_t kUpidAt = 2;
constexpr size_t kValueAt = 4;
constexpr size_t kAnswerData = 2;  // after code and status
constexpr uint8_t kStillWorking = 1;  // the status of a drive that answers again later

bool NamesPasswordParameter(const std::string& request) {
  if (request.size() < kValueAt) return false;
  // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended; C0 0C gives 0x0CC0.
  const auto upid = static_cast<uint16_t>(static_cast<uint8_t>(request[kUpidAt]) |
                                          static_cast<uint8_t>(request[kUpidAt + 1]) << 8);
  return IsPasswordUpid(upid);
}

bool IsParameterRead(uint8_t code) { return code == 0x88 || code == 0x15; }
bool IsParameterWrite(uint8_t code) { return code == 0x89 || code == 0x16; }
}  // namespace

size_t TTelegramMask::Request(const std::string& request) {
  answer_code_ = -1;
  if (request.empty()) return kNothing;
  const auto code = static_cast<uint8_t>(request[0]);
  if (IsParameterRead(code) && NamesPasswordParameter(request)) {
    answer_code_ = code;
    return kNothing;
  }
  if (code == kLogin && request.size() > kLoginText) return kLoginText;
  if (IsParameterWrite(code) && NamesPasswordParameter(request)) return kValueAt;
  return kNothing;
}

size_t TTelegramMask::Reply(const std::string& reply) {
  // With no read pending answer_code_ is -1, which equals no byte value.
  if (reply.empty() || answer_code_ != static_cast<uint8_t>(reply[0])) return kNothing;
  // After 88 01 the read stays pending, so the later answer is masked too; any other status, or a
  // reply without one, ends it.
  if (reply.size() <= 1 || static_cast<uint8_t>(reply[1]) != kStillWorking) answer_code_ = -1;
  return kAnswerData;
}

std::string MaskedHex(const std::string& telegram, size_t secret_from) {
  std::string text;
  text.reserve(telegram.size() * 3);
  for (size_t i = 0; i < telegram.size(); ++i) {
    // kNothing is larger than any index, so it leaves every byte readable.
    text += i < secret_from ? Format("%.2X ", static_cast<uint8_t>(telegram[i])) : "** ";
  }
  return text;
}

}  // namespace tav
