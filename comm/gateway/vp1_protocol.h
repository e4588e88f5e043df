#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tav {

// Makes a first-generation drive look like a Vesk drive: carries out each Vesk request telegram
// as VP1 exchanges on the line and answers with Vesk reply telegrams. A VP1 telegram is ':', the
// VP1 code, a 24-bit address and a data word, most significant byte first; the drive echoes the
// sum of its last six bytes, the program confirms with '!' (or gives up with 'U'), and the drive
// answers two bytes and their sum. Block writes follow in blocks of the size the drive answered.
// Not thread-safe: its user serialises requests and received bytes.
class TVp1Protocol {
 public:
  // Puts bytes on the line; false when the line did not take them.
  using Writer = std::function<bool(const std::string& bytes)>;
  // Hands on a reply telegram: the request's code, then a status (0 done, 1 still working, FF
  // failed) and the data.
  using Deliverer = std::function<void(const std::string& reply)>;

  TVp1Protocol(Writer write, Deliverer deliver);

  // Starts a request; a request still pending is given up first, with a line reset. Codes it does
  // not serve stay pending without reply. False when the line took nothing.
  bool Request(const std::string& request);
  void ReceiveByte(uint8_t byte);
  // Bytes from the drive are ignored until the next request sends a telegram.
  void ResetReceiver() { state_ = stIdle; }

  bool Pending() const { return pending_; }

 private:
  enum TState : uint8_t {
    stIdle,        // bytes from the drive are not expected
    stEcho,        // the sum of the telegram sent
    stAnswerHigh,  // the two answer bytes and their sum
    stAnswerLow,
    stAnswerSum,
    stBlockAck,    // 00 and the sum of the block sent
    stBlockSum,
    stEndAck,      // 00 after the end of the blocks
  };

  // Each step that writes gives false when the line did not take the bytes.
  bool Start(const std::string& request);
  bool SendTelegram(uint8_t vp1_code);
  bool TelegramDone();
  bool NextRead();
  bool NextBlock();
  void Finish(const std::string& data);  // the reply with status 0 and the data
  void Fail();                           // the reply with status FF
  void DeliverPending();                 // status 1 while the final reply is still to come

  const Writer write_;
  const Deliverer deliver_;
  bool pending_ = false;
  uint8_t code_ = 0;  // of the request being carried out
  TState state_ = stIdle;
  uint8_t telegram_sum_ = 0;
  uint8_t answer_sum_ = 0;
  uint8_t block_sum_ = 0;
  uint32_t address_ = 0;  // 24 bits
  uint16_t word_ = 0;
  uint8_t first_ = 0;   // the answer bytes, most significant first
  uint8_t second_ = 0;
  uint16_t block_size_ = 0;
  size_t block_position_ = 0;
  uint8_t read_count_ = 0;
  std::string block_data_;  // to write, or read so far
};

}  // namespace tav
