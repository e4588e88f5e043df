/*
 * Walks through a copy of a message's text field by field. SetMessage takes the message over and
 * puts the cursor at the start, GetCommand opens a line, and GetParameter reads along it. Between
 * calls the cursor rests at the start, on the TAB or CR that ended the last field, or at the end
 * of the text, and each read relies on that.
 */
#include "comm/server/message_reader.h"

#include "comm/server/message_writer.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

TMessageReader::~TMessageReader() { KxFreeMessage(message_); }

void TMessageReader::SetMessage(TKxMessage* message) {
  // Setting the message already held must not free it; that only rewinds the reader.
  if (message != message_) KxFreeMessage(message_);
  message_ = message;
  text_ = message ? message->GetText() : std::string();
  position_ = 0;
  started_ = false;
}

void TMessageReader::ReleaseMessage() { SetMessage(nullptr); }

std::string TMessageReader::GetCommand() {
  // The first call has no line to leave behind. Later ones move past the next CR even when
  // parameters of the line were left unread.
  if (started_) {
    const size_t line_end = text_.find(kMessageLineEnd, position_);
    position_ = line_end == std::string::npos ? text_.size() : line_end + 1;
  }
  started_ = true;
  if (position_ >= text_.size()) return "";
  return ReadField();
}

std::string TMessageReader::GetParameter() {
  // On a CR the cursor does not move, so asking for too many parameters cannot run into the next
  // line.
  if (position_ >= text_.size() || text_[position_] != kMessageSeparator) return "";
  ++position_;
  return ReadField();
}

uint32_t TMessageReader::GetHexParameter() { return HexValue(GetParameter()); }

uint32_t TMessageReader::HexValue(const std::string& text) {
  if (text.empty()) throw Exception("TMessageReader: a hexadecimal number is missing");
  uint32_t value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    // Above 0x0FFFFFFF another digit would shift set bits out of the 32. "FFFFFFFF" passes and
    // "100000000" raises, while leading zeros do no harm.
    if (digit < 0 || value > (UINT32_MAX >> 4)) {
      throw Exception(Format("TMessageReader: '%s' is not a hexadecimal number", text));
    }
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

std::string TMessageReader::GetHexBytes() {
  // The parameters 3, A, 0, FF give the three bytes 0A 00 FF.
  const uint32_t count = GetHexParameter();
  std::string bytes;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t value = GetHexParameter();
    if (value > 0xFF) {
      throw Exception(Format("TMessageReader.GetHexBytes: %X is not a byte", value));
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

std::string TMessageReader::ReadField() {
  const size_t end = text_.find_first_of("\t\r", position_);
  const size_t stop = end == std::string::npos ? text_.size() : end;
  std::string field = text_.substr(position_, stop - position_);
  position_ = stop;
  return field;
}

}  // namespace tav
