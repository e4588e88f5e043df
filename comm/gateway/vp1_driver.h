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

// The speed of the line to first-generation drives.
constexpr int32_t kVp1BaudRate = 9600;

// The gateway to a first-generation drive on serial port "COMn" (one channel): takes Vesk
// requests, carries them out as VP1 exchanges and delivers Vesk replies to channel 0 by the task
// "Vp1Driver.Open" on the driver's scheduler. The exchange goes on from the port thread, where the
// drive's bytes arrive; one lock keeps it whole against new requests.
class TVp1Driver : public TPortDriver {
 public:
  TVp1Driver(int32_t port_number, int32_t baud_rate);
  ~TVp1Driver() override;

  void Open(TKxScheduler& scheduler, TThreadManager& thread_manager) override;
  void Close() override;

  int32_t PortNumber() const { return port_number_; }
  int32_t BaudRate() const { return baud_rate_; }
  void SetBaudRate(int32_t baud_rate) override { baud_rate_ = baud_rate; }

 protected:
  // 143 when the line did not take the request's first bytes.
  uint8_t SendFrame(int32_t channel, const std::string& telegram) override;

 private:
  bool WriteLine(const std::string& bytes);

  std::unique_ptr<TCommPort> port_;
  const int32_t port_number_;
  int32_t baud_rate_;
  std::unique_ptr<TDeliveryTask> delivery_;
  std::mutex lock_;  // the exchange, between the scheduler and the port thread
  TVp1Protocol protocol_;
};

}  // namespace tav
