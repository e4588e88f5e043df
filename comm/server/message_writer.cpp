/*
 * Builds the text of a message in text_ and puts it into the message only in TakeMessage; until
 * then GetMessage gives a message without it. NewMessage has to come first, then a command, then
 * its parameters, and a call out of this order raises. The checks run before text_ is touched, so
 * a refused call leaves the text as it was.
 */
#include "comm/server/message_writer.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav {

namespace {

// A field holding either byte would split the line or the message where the reader looks.
void CheckField(const std::string& text, const char* operation) {
  if (text.find_first_of("\t\r") != std::string::npos) {
    throw Exception(Format("TMessageWriter.%s: field holds TAB or CR", operation));
  }
}

void AppendHex(std::string& text, uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char digits[8];
  int count = 0;
  // Digits come out lowest first and are copied back in reverse: 0x1A0 fills the buffer with 0, A,
  // 1 and appends "1A0". Testing at the end of the loop gives the value 0 its one digit, and eight
  // places hold any 32-bit value.
  do {
    digits[count++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (count > 0) text += digits[--count];
}

}  // namespace

TMessageWriter::~TMessageWriter() { KxFreeMessage(message_); }

TKxMessage& TMessageWriter::NewMessage() {
  KxFreeMessage(message_);
  // Cleared before the pool is asked for another: if that raised, the destructor would give the
  // old message back a second time.
  message_ = nullptr;
  message_ = KxGetMessage();
  text_.clear();
  return *message_;
}

TKxMessage* TMessageWriter::TakeMessage() {
  RequireMessage("TakeMessage");
  message_->SetText(text_);
  text_.clear();
  TKxMessage* message = message_;
  message_ = nullptr;
  return message;
}

void TMessageWriter::PutCommand(const std::string& text) {
  // An empty text_ marks that no command was written yet. An empty first command would leave that
  // mark standing, and a following parameter would be refused.
  if (text.empty()) throw Exception("PutCommand: Empty Data");
  RequireMessage("PutCommand");
  CheckField(text, "PutCommand");
  if (!text_.empty()) text_ += kMessageLineEnd;
  text_ += text;
}

void TMessageWriter::PutHexCommand(uint32_t value) {
  RequireMessage("PutHexCommand");
  if (!text_.empty()) text_ += kMessageLineEnd;
  AppendHex(text_, value);
}

void TMessageWriter::PutParameter(const std::string& text) {
  // The reader gives an empty string at the end of a line, so an empty parameter could not be told
  // from a missing one.
  if (text.empty()) throw Exception("TMessageWriter.PutParameter: Empty Data");
  RequireMessage("PutParameter");
  if (text_.empty()) throw Exception("TMessageWriter.PutParameter: need a PutCommand first");
  CheckField(text, "PutParameter");
  text_ += kMessageSeparator;
  text_ += text;
}

void TMessageWriter::PutHexParameter(uint32_t value) {
  RequireMessage("PutHexParameter");
  if (text_.empty()) throw Exception("TMessageWriter.PutParameter: need a PutCommand first");
  text_ += kMessageSeparator;
  AppendHex(text_, value);
}

void TMessageWriter::PutHexBytes(const std::string& bytes) {
  // Writing the count also checks for a message and a command, so the loop can append directly.
  // The bytes 0A 00 are written as the parameters 2, A, 0.
  PutHexParameter(static_cast<uint32_t>(bytes.size()));
  for (char byte : bytes) {
    text_ += kMessageSeparator;
    // Without the cast, a byte of 0xFF in a signed char would be written as FFFFFFFF.
    AppendHex(text_, static_cast<uint8_t>(byte));
  }
}

void TMessageWriter::RequireMessage(const char* operation) const {
  if (!message_) throw Exception(Format("TMessageWriter.%s: no message", operation));
}

}  // namespace tav
