/*
 * Fills a drive's layout and identity from one of two sources: Read decodes the version reply
 * through the login pattern's field decoder, and FromLoginData parses a configured text. Neither
 * calls CheckLayout, which is a separate step for whoever uses the values.
 */
#include "comm/client/version_answer.h"

#include <cctype>

#include "comm/client/telegram_reader.h"
#include "comm/client/vesk_layout.h"
#include "comm/patterns/identity/login_pattern.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kLoginDataVersion = 0x20;
constexpr size_t kLoginDataDigits = 8;

uint8_t HexByte(const std::string& text, size_t position) {
  return static_cast<uint8_t>(std::stoi(text.substr(position, 2), nullptr, 16));
}
}  // namespace

TVersionAnswer TVersionAnswer::Read(const std::string& reply, const TVeskConnection& service,
                                    const std::string& operation) {
  TTelegramReader reader(reply, service, operation);
  reader.Byte();  // the status
  TLoginRecord record;
  TLoginPattern::DecodeFields(reader, record);
  TVersionAnswer answer;
  answer.Version = record.Version;
  answer.AddressWidth = record.AddressWidth;
  answer.WordSize = record.WordSize;
  answer.AddressUnitsPerWord = record.AddressUnitsPerWord;
  answer.MaxBufferSize = record.MaxBufferSize;
  for (size_t i = 0; i < answer.Words.size(); ++i) answer.Words[i] = record.Words[i];
  answer.FlashBaseAddr = record.FlashBaseAddress;
  answer.DeviceName = record.Name.Text();
  return answer;
}

TVersionAnswer TVersionAnswer::FromLoginData(const std::string& text,
                                             const std::string& operation) {
  bool digits = text.size() == kLoginDataDigits;
  // Each character is tested because stoi alone would accept a sign or a leading blank, as in
  // "+1". The cast matters since isxdigit is undefined for negative values.
  for (char c : text) digits = digits && std::isxdigit(static_cast<unsigned char>(c));
  if (!digits) {
    throw Exception(Format("%s: LoginData '%s' is not eight hexadecimal digits", operation, text));
  }
  TVersionAnswer answer;
  answer.Version = kLoginDataVersion;
  // For example, "04020140" gives an address width of 4, words of 2 bytes, 1 address unit per word
  // and a buffer of 64 bytes.
  answer.AddressWidth = HexByte(text, 0);
  answer.WordSize = HexByte(text, 2);
  answer.AddressUnitsPerWord = HexByte(text, 4);
  answer.MaxBufferSize = HexByte(text, 6);
  return answer;
}

void TVersionAnswer::CheckLayout(const std::string& operation) const {
  CheckedAddressWidth(AddressWidth, operation);
  CheckedWordSize(WordSize, operation);
  if (AddressUnitsPerWord == 0) {
    throw Exception(operation + ": 0 address units per word of the drive are out of range");
  }
  // The 1 is the command code. With 4 address bytes and 4 byte words a buffer of 9 passes and one
  // of 8 raises; the sum is an int, so it cannot wrap at 255.
  if (MaxBufferSize < 1 + AddressWidth + WordSize) {
    throw Exception(Format("%s: a buffer size of %d bytes leaves no room for a data word",
                           operation, MaxBufferSize));
  }
}

}  // namespace tav
