#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "comm/ports/comm_port.h"

namespace tav {

class TThreadManager;

// How a receive ends, besides reaching its maximum count of stored bytes.
enum TStopMode : uint8_t { smNone = 0, smEndChar = 1, smCharSet = 2, smCount = 3 };
using TCharSet = std::bitset<256>;

// A plain byte stream on a serial port with any line settings: sends bytes and receives them until
// an end character, a character of a set or a count of bytes. Received bytes are examined one at
// a time on the port thread. While no receive is armed, reception pauses at the first byte, which
// waits as the pending byte; later bytes stay in the line's queue for the next receive.
class TCommDriver {
 public:
  using ReceiveDoneHandler = std::function<void(TCommDriver&)>;

  explicit TCommDriver(TThreadManager& thread_manager);
  ~TCommDriver();
  TCommDriver(const TCommDriver&) = delete;
  TCommDriver& operator=(const TCommDriver&) = delete;

  // Line settings, changed only while the port is closed.
  void SetPortName(const std::string& name);
  const std::string& GetPortName() const { return port_.PortName(); }
  void SetBaudRate(int32_t rate);
  void SetParity(uint8_t parity);  // 0 none, 1 even, 2 odd; other values are ignored
  void SetDataBits(uint8_t bits);
  void SetStopBits(uint8_t code);  // the serial port's codes: 0 one, 1 one and a half, 2 two
  uint8_t GetStopBits() const { return port_.StopBits(); }

  void Open();
  void Close();
  bool IsOpen() const { return port_.IsOpen(); }
  void Send(const std::string& bytes);  // raises when the line does not take them

  // Receives until the end character, which is not stored, or until max_count bytes are stored.
  // A pending byte is dropped first.
  void WaitForChar(uint8_t end_char, int32_t max_count, bool store = true);
  // Receives until count bytes are stored, or, without storing, counted; a pending byte is the
  // first.
  void WaitForCount(int32_t count, bool store = true);
  // Examines and drops every byte until the next receive is armed; calls no handler. Gives the
  // bytes the receive stored until then.
  std::string CancelReceive();
  // Arms a receive of the mode: stored bytes count against max_count, and a maximum of 0 with
  // storing ends it at once. A pending byte is examined first.
  void StartReceive(bool store, int32_t max_count, uint8_t mode, const TCharSet& char_set,
                    uint8_t end_char);

  // Of the last receive: the bytes stored, their count (in a count without storing, the bytes
  // counted), and the byte that ended it (0 when the count did).
  std::string Received() const;
  int32_t StoredCount() const;
  uint8_t StopChar() const;
  // Whether a byte came while no receive was armed and waits for the next.
  bool BytePending() const;

  // Called when a receive ends, on the port thread (or on the thread that armed a receive that
  // ended at once), after the driver's lock is let go: it may arm the next receive. Set while
  // closed.
  ReceiveDoneHandler OnReceiveDone;

 private:
  void CheckConfigurable() const;
  // Gives the bytes the previous receive stored, when asked.
  void Arm(bool drop_pending, bool store, int32_t max_count, uint8_t mode,
           const TCharSet& char_set, uint8_t end_char, std::string* stored = nullptr);
  void ReceiveByte(const std::string& data, bool& hold);  // on the port thread
  // Under lock_.
  void CheckStopCondition();
  void ReceiveDone(uint8_t stop_char);
  void NotifyDone(bool ended);  // after lock_

  TCommPort port_;
  TThreadManager& thread_manager_;
  mutable std::mutex lock_;
  std::string received_;
  int32_t stored_count_ = 0;
  int32_t max_count_ = 0;
  bool storing_ = false;
  bool done_ = true;  // no receive is armed
  bool byte_pending_ = false;
  uint8_t last_byte_ = 0;
  uint8_t stop_mode_ = smNone;
  uint8_t end_char_ = 0;
  TCharSet char_set_;
  uint8_t stop_char_ = 0;
  bool ended_ = false;  // a receive ended and its handler is still to be called
};

}  // namespace tav
