#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "comm/ports/port_driver.h"

namespace tav {

class TCommPort;
class TDeliveryTask;
class TPortReopener;

// The serial ports the program offers, "COM1" to "COM8", and their speed unless a setting
// gives another.
constexpr int32_t kRsPortCount = 8;
constexpr int32_t kRsDefaultBaudRate = 38400;

// Carries telegrams to and from one drive on serial port "COMn" (one channel), each in a frame
// of 0xA5, the length, the 8-bit sum of the data and the data. Frames are taken apart on the
// port thread and delivered to channel 0 by the task "RSDriver.Open" on the driver's scheduler.
// A line that goes away is opened again once its device is back.
class TRsDriver : public TPortDriver {
 public:
  TRsDriver(int32_t port_number, int32_t baud_rate);
  ~TRsDriver() override;

  void Open(TKxScheduler& scheduler, TThreadManager& thread_manager) override;
  void Close() override;

  int32_t PortNumber() const { return port_number_; }
  // The speed of the next opening; closing returns to the speed given at creation.
  int32_t BaudRate() const { return baud_rate_; }
  void SetBaudRate(int32_t baud_rate) override { baud_rate_ = baud_rate; }

  // How long Open waits after the port has opened, for the line to settle.
  int32_t OpenDelay() const { return open_delay_ms_; }
  void SetOpenDelay(int32_t ms) { open_delay_ms_ = ms; }
  // A pause between two bytes of one frame longer than this drops the frame begun.
  int32_t ByteGap() const { return byte_gap_ms_; }
  void SetByteGap(int32_t ms) { byte_gap_ms_ = ms; }
  // How long a port whose line is gone waits between two tries to open it again; for the next
  // opening.
  int32_t ReopenInterval() const { return reopen_interval_ms_; }
  void SetReopenInterval(int32_t ms) { reopen_interval_ms_ = ms; }

  static uint8_t CheckSum(const std::string& bytes);

 protected:
  uint8_t SendFrame(int32_t channel, const std::string& telegram) override;

 private:
  enum TReceiveState : uint8_t { rsStart = 0, rsLength = 1, rsCheckSum = 2, rsData = 3 };

  // The receiver, on the port thread.
  void Receive(const std::string& data, uint8_t& bytes_to_read_next);
  void ReceiveHeaderByte(uint8_t byte);
  void FrameComplete();

  std::unique_ptr<TCommPort> port_;
  const int32_t port_number_;
  int32_t baud_rate_;
  const int32_t start_baud_rate_;
  int32_t open_delay_ms_ = 250;
  int32_t byte_gap_ms_ = 100;
  int32_t reopen_interval_ms_;
  std::unique_ptr<TDeliveryTask> delivery_;
  std::unique_ptr<TPortReopener> reopener_;
  // The receiver, on the port thread only.
  uint8_t state_ = rsStart;
  std::string buffer_;
  uint8_t expected_length_ = 0;
  uint8_t received_sum_ = 0;
  int64_t last_byte_time_ = 0;
};

}  // namespace tav
