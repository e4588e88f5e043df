#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TKxMessage;

// What ends a line of a message and what goes before each parameter.
constexpr char kMessageLineEnd = '\r';
constexpr char kMessageSeparator = '\t';

// Writes a text request or reply message: lines separated by CR (none after the last), each a
// command field followed by parameters, each after a TAB. Fields are raw text; numbers go in
// capital hexadecimal without leading zeros, byte strings as their count and one number a byte.
// The writer owns the message it writes until TakeMessage hands it over.
class TMessageWriter {
 public:
  TMessageWriter() = default;
  ~TMessageWriter();  // gives an unsent message back to the pool
  TMessageWriter(const TMessageWriter&) = delete;
  TMessageWriter& operator=(const TMessageWriter&) = delete;

  // A fresh message from the pool, to be addressed; an unsent one goes back first.
  TKxMessage& NewMessage();
  TKxMessage* GetMessage() const { return message_; }
  TKxMessage* TakeMessage();  // with the text written; the writer has no message afterwards

  void PutCommand(const std::string& text);
  void PutHexCommand(uint32_t value);
  void PutParameter(const std::string& text);
  void PutHexParameter(uint32_t value);
  void PutHexBytes(const std::string& bytes);

 private:
  void RequireMessage(const char* operation) const;

  TKxMessage* message_ = nullptr;
  std::string text_;
};

}  // namespace tav
