#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TKxMessage;

// A read cursor on a text message as TMessageWriter writes it. The reader owns the message it
// was given until ReleaseMessage gives it back to the pool.
class TMessageReader {
 public:
  TMessageReader() = default;
  ~TMessageReader();  // gives a held message back to the pool
  TMessageReader(const TMessageReader&) = delete;
  TMessageReader& operator=(const TMessageReader&) = delete;

  void SetMessage(TKxMessage* message);  // a message held before goes back to the pool
  TKxMessage* GetMessage() const { return message_; }
  void ReleaseMessage();

  // The first field; later calls skip the rest of the current line first. Empty at the end.
  std::string GetCommand();
  // The next parameter of the current line; empty at the end of the line.
  std::string GetParameter();
  // The next parameter as hexadecimal; a missing or malformed number raises.
  uint32_t GetHexParameter();
  // A count and that many byte parameters; fewer given, or a value above FF, raises.
  std::string GetHexBytes();

  // A field read as hexadecimal; raises when it is empty, malformed or above 32 bits.
  static uint32_t HexValue(const std::string& field);

 private:
  std::string ReadField();

  TKxMessage* message_ = nullptr;
  std::string text_;
  size_t position_ = 0;
  bool started_ = false;  // a command was read: the next one begins after a CR
};

}  // namespace tav
