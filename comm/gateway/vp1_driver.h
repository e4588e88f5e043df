#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "comm/gateway/vp1_protocol.h"
#include "comm/ports/port_driver.h"

namespace tav {

class TCommPort;
class TDeliveryTask;
class TPortReopener;

// The speed of the line to first-generation drives.
constexpr int32_t kVp1BaudRate = 9600;

// The gateway to a first-generation drive on serial port "COMn" (one channel): takes Vesk
// requests, carries them out as VP1 exchanges and delivers Vesk replies to channel 0 by the task
// "Vp1Driver.Open" on the driver's scheduler. The exchange goes on from the port thread, where the
// drive's bytes arrive; one lock keeps it whole against new requests. A line that goes away is
// opened again once its device is back.
class TVp1Driver : public TPortDriver {
 public:
  TVp1Driver(int32_t port_number, int32_t baud_rate);
  ~TVp1Driver() override;

  void Open(TKxScheduler& scheduler, TThreadManager& thread_manager) override;
  void Close() override;

  int32_t PortNumber() const { return port_number_; }
  int32_t BaudRate() const { return baud_rate_; }
  void SetBaudRate(int32_t baud_rate) override { baud_rate_ = baud_rate; }
  // How long a port whose line is gone waits between two tries to open it again; for the next
  // opening.
  int32_t ReopenInterval() const { return reopen_interval_ms_; }
  void SetReopenInterval(int32_t ms) { reopen_interval_ms_ = ms; }

 protected:
  // 143 when the line did not take the request's first bytes.
  uint8_t SendFrame(int32_t channel, const std::string& telegram) override;

 private:
  bool WriteLine(const std::string& bytes);

  std::unique_ptr<TCommPort> port_;
  const int32_t port_number_;
  int32_t baud_rate_;
  int32_t reopen_interval_ms_;
  std::unique_ptr<TDeliveryTask> delivery_;
  std::unique_ptr<TPortReopener> reopener_;
  std::mutex lock_;  // the exchange, between the scheduler and the port thread
  TVp1Protocol protocol_;
};

}  // namespace tav
