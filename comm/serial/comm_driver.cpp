/*
 * Runs receives over a serial byte stream. Arm sets the stop condition and the port thread tests
 * each arriving byte against it in ReceiveByte, with the state of the receive kept under lock_.
 * When a receive ends, ended_ is set under the lock, and whichever of the two methods takes it out
 * calls the handler after unlocking, since a handler that arms the next receive needs the lock
 * again.
 */
#include "comm/serial/comm_driver.h"

#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TCommDriver::TCommDriver(TThreadManager& thread_manager) : thread_manager_(thread_manager) {
  port_.OnReceive = [this](const std::string& data, uint8_t&, bool& hold) {
    ReceiveByte(data, hold);
  };
}

TCommDriver::~TCommDriver() {
  // An exception leaving a destructor would end the program, so a failing close is swallowed here.
  try {
    port_.ClosePort();
  } catch (const Exception&) {
    // Closed all the same.
  }
}

void TCommDriver::CheckConfigurable() const {
  if (port_.IsOpen()) {
    throw Exception(Format("%s: configuration not allowed when port is open", "TCommDriver"));
  }
}

void TCommDriver::SetPortName(const std::string& name) {
  CheckConfigurable();
  port_.SetPortName(name);
}

void TCommDriver::SetBaudRate(int32_t rate) {
  CheckConfigurable();
  port_.SetBaudRate(rate);
}

void TCommDriver::SetParity(uint8_t parity) {
  CheckConfigurable();
  // The caller's 0, 1 and 2 are indexes into this table, which translates them to the port's own
  // parity codes.
  constexpr uint8_t kPortCodes[] = {paNone, paEven, paOdd};
  if (parity < std::size(kPortCodes)) port_.SetParity(kPortCodes[parity]);
}

void TCommDriver::SetDataBits(uint8_t bits) {
  CheckConfigurable();
  port_.SetDataBits(bits);
}

void TCommDriver::SetStopBits(uint8_t code) {
  CheckConfigurable();
  port_.SetStopBits(code);
}

void TCommDriver::Open() {
  {
    // The state is reset before the port opens, as bytes can arrive from then on. With done_ set,
    // the first of them is kept until a receive is armed.
    std::lock_guard guard(lock_);
    done_ = true;
    byte_pending_ = false;  // a byte of an earlier opening is no part of this one
  }
  port_.OpenPort(thread_manager_);
}

void TCommDriver::Close() { port_.ClosePort(); }

void TCommDriver::Send(const std::string& bytes) {
  port_.SendBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void TCommDriver::WaitForChar(uint8_t end_char, int32_t max_count, bool store) {
  Arm(true, store, max_count, smEndChar, TCharSet(), end_char);
}

void TCommDriver::WaitForCount(int32_t count, bool store) {
  Arm(false, store, count, smCount, TCharSet(), 0);
}

std::string TCommDriver::CancelReceive() {
  std::string stored;
  Arm(false, false, 0, smNone, TCharSet(), 0, &stored);
  return stored;
}

void TCommDriver::StartReceive(bool store, int32_t max_count, uint8_t mode,
                               const TCharSet& char_set, uint8_t end_char) {
  Arm(false, store, max_count, mode, char_set, end_char);
}

void TCommDriver::Arm(bool drop_pending, bool store, int32_t max_count, uint8_t mode,
                      const TCharSet& char_set, uint8_t end_char, std::string* stored) {
  if (mode > smCount) throw Exception("Internal Error: undefined stop condition");
  bool ended;
  {
    std::lock_guard guard(lock_);
    // The swap has to come before received_ is cleared below, or the bytes of the receive being
    // replaced would be lost.
    if (stored) stored->swap(received_);
    if (drop_pending) byte_pending_ = false;
    stop_mode_ = mode;
    received_.clear();
    stored_count_ = 0;
    max_count_ = max_count;
    end_char_ = end_char;
    char_set_ = char_set;
    storing_ = store;
    done_ = false;
    // A count of 0 is met before any byte is looked at: the receive ends here with stop character
    // 0, a byte still pending stays so, and the port is not resumed.
    if ((store || mode == smCount) && max_count <= 0) {
      ReceiveDone(0);
    } else {
      // The pending byte came ahead of those still in the line, so it is tested first. If it
      // already ends the receive, as with WaitForCount(1), the port is not resumed.
      if (byte_pending_) CheckStopCondition();
      if (!done_) port_.ResumeReceive();
    }
    ended = std::exchange(ended_, false);
  }
  NotifyDone(ended);
}

void TCommDriver::ReceiveByte(const std::string& data, bool& hold) {
  bool ended;
  {
    std::lock_guard guard(lock_);
    last_byte_ = static_cast<uint8_t>(data[0]);  // the port hands over one byte at a time
    byte_pending_ = true;
    // The byte that ends a receive sets done_ in this call, so the port is told to hold after it
    // as well.
    if (!done_) CheckStopCondition();
    // With no receive armed the byte waits, and the rest in the line.
    hold = done_;
    ended = std::exchange(ended_, false);
  }
  NotifyDone(ended);
}

void TCommDriver::CheckStopCondition() {
  bool ends = false;
  if (stop_mode_ == smEndChar) ends = last_byte_ == end_char_;
  if (stop_mode_ == smCharSet) ends = char_set_[last_byte_];
  uint8_t stop_char = last_byte_;
  // The ending byte itself is neither stored nor counted. WaitForChar(0x0D, 3) on "AB" and 0x0D
  // ends with "AB", count 2 and stop character 0x0D; on "ABC" the third stored byte ends it and
  // the stop character is 0.
  if (!ends && (storing_ || stop_mode_ == smCount)) {
    if (storing_) received_ += static_cast<char>(last_byte_);
    if (++stored_count_ >= max_count_) {
      ends = true;
      stop_char = 0;
    }
  }
  if (ends) ReceiveDone(stop_char);
  byte_pending_ = false;
}

void TCommDriver::ReceiveDone(uint8_t stop_char) {
  done_ = true;
  // Without a stop mode there is no end to report: done_ is set, but ended_ stays false and no
  // handler is called.
  if (stop_mode_ == smNone) return;
  stop_char_ = stop_char;
  storing_ = false;
  stop_mode_ = smNone;
  ended_ = true;
}

void TCommDriver::NotifyDone(bool ended) {
  if (ended && OnReceiveDone) OnReceiveDone(*this);
}

std::string TCommDriver::Received() const {
  std::lock_guard guard(lock_);
  return received_;
}

int32_t TCommDriver::StoredCount() const {
  std::lock_guard guard(lock_);
  return stored_count_;
}

uint8_t TCommDriver::StopChar() const {
  std::lock_guard guard(lock_);
  return stop_char_;
}

bool TCommDriver::BytePending() const {
  std::lock_guard guard(lock_);
  return byte_pending_;
}

}  // namespace tav
