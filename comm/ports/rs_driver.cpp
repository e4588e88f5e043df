#include "comm/ports/rs_driver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "comm/ports/comm_port.h"
#include "comm/ports/delivery_task.h"
#include "comm/ports/port_reopener.h"
#include "runtime/debug/debug_history.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/tasks/kx_clock.h"
#include "runtime/show_message.h"

namespace tav {

namespace {

constexpr uint8_t kStartByte = 0xA5;
constexpr uint8_t kMaxRead = 255;

}  // namespace

TRsDriver::TRsDriver(int32_t port_number, int32_t baud_rate)
    : TPortDriver(1),
      port_number_(port_number),
      baud_rate_(baud_rate),
      start_baud_rate_(baud_rate),
      reopen_interval_ms_(kPortReopenInterval) {
  buffer_.reserve(255);
}

TRsDriver::~TRsDriver() { Close(); }

void TRsDriver::Open(TKxScheduler& scheduler, TThreadManager& thread_manager) {
  if (IsOpen()) return;
  // The receiver may run as soon as the port is open: its state and delivery come first.
  state_ = rsStart;
  delivery_ = std::make_unique<TDeliveryTask>(
      scheduler, "RSDriver.Open", [this](const std::string& frame) { DoReceive(0, frame); });
  auto port = std::make_unique<TCommPort>();
  port->SetPortName(Format("COM%d", port_number_));
  port->SetBaudRate(baud_rate_);
  port->OnReceive = [this](const std::string& data, uint8_t& bytes_to_read_next, bool&) {
    Receive(data, bytes_to_read_next);
  };
  reopener_ = std::make_unique<TPortReopener>(
      scheduler, thread_manager, *port, reopen_interval_ms_, [this] { LineLost(); },
      [this] { state_ = rsStart; });
  try {
    port->OpenPort(thread_manager);
  } catch (...) {
    reopener_.reset();
    delivery_.reset();
    throw;
  }
  port_ = std::move(port);
  TPortDriver::Open(scheduler, thread_manager);
  std::this_thread::sleep_for(std::chrono::milliseconds(open_delay_ms_));
}

void TRsDriver::Close() {
  if (!IsOpen()) return;
  try {
    port_->ClosePort();
  } catch (const Exception& e) {
    DebugWarning(e.Message());  // a line that is gone cannot take its old settings back
  }
  reopener_.reset();  // once the port thread cannot report the line any more
  port_.reset();
  delivery_.reset();
  baud_rate_ = start_baud_rate_;
  TPortDriver::Close();
}

uint8_t TRsDriver::CheckSum(const std::string& bytes) {
  uint8_t sum = 0;
  for (char byte : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
  return sum;
}

// The frame goes out in one write: header and data reach the line in order, unbroken.
uint8_t TRsDriver::SendFrame(int32_t /*channel*/, const std::string& telegram) {
  uint8_t frame[3 + 255];
  frame[0] = kStartByte;
  frame[1] = static_cast<uint8_t>(telegram.size());
  frame[2] = CheckSum(telegram);
  telegram.copy(reinterpret_cast<char*>(frame) + 3, telegram.size());
  try {
    port_->SendBuffer(frame, 3 + telegram.size());
  } catch (const Exception&) {
    return prSendFailed;
  }
  return prOK;
}

void TRsDriver::Receive(const std::string& data, uint8_t& bytes_to_read_next) {
  const int64_t now = KxGetMilliseconds();
  // After a pause within a frame the rest is not coming: start over with the next frame.
  if (state_ != rsStart && now - last_byte_time_ > byte_gap_ms_) state_ = rsStart;
  last_byte_time_ = now;
  for (size_t at = 0; at < data.size();) {
    if (state_ == rsData) {
      if (DebugModeOn()) {
        DebugInfo(Format("TRsDriver.Receive: DataSize: %d - %s", expected_length_,
                         GetTimeStampText()));
      }
      const size_t taken = std::min(data.size() - at, expected_length_ - buffer_.size());
      buffer_.append(data, at, taken);
      at += taken;
      if (buffer_.size() == expected_length_) FrameComplete();
    } else {
      ReceiveHeaderByte(static_cast<uint8_t>(data[at++]));
    }
  }
  // Whatever is queued next, in one read: the receiver takes frames apart byte by byte itself.
  bytes_to_read_next = kMaxRead;
}

void TRsDriver::ReceiveHeaderByte(uint8_t byte) {
  if (DebugModeOn() && (state_ != rsStart || byte == kStartByte)) {
    DebugInfo(Format("TRsDriver.Receive: %.2X - %s", byte, GetTimeStampText()));
  }
  switch (state_) {
    case rsStart:
      if (byte == kStartByte) state_ = rsLength;
      break;
    case rsLength:
      expected_length_ = byte;
      state_ = rsCheckSum;
      break;
    default:  // the checksum
      received_sum_ = byte;
      buffer_.clear();
      state_ = rsData;
      // An empty telegram is complete at once: the next byte belongs to the next frame.
      if (expected_length_ == 0) FrameComplete();
      break;
  }
}

void TRsDriver::FrameComplete() {
  state_ = rsStart;
  const uint8_t sum = CheckSum(buffer_);
  if (sum != received_sum_) {
    PostShowMessage(Format("Check sum error! %d(%d)", received_sum_, sum));
    return;
  }
  delivery_->Put(buffer_);
}

}  // namespace tav
