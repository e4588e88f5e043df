#pragma once

#include <linux/can.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "comm/can/can_adapter.h"

namespace tav {

class TSLNamedCollection;

// A CAN adapter on a SocketCAN interface of the system ("can0"). The bit rate is the system's
// (set with `ip link`), so the bit timing does nothing; the acceptance becomes the socket's
// filter, applied while the chip runs. A thread of its own reads the socket into the event
// queue and sets the interrupt event.
class TSocketCanAdapter : public TCanAdapter {
 public:
  explicit TSocketCanAdapter(std::string interface);
  ~TSocketCanAdapter() override;
  TSocketCanAdapter(const TSocketCanAdapter&) = delete;
  TSocketCanAdapter& operator=(const TSocketCanAdapter&) = delete;

  // 0xFE00 when the system has no CAN sockets or no such interface.
  int32_t InitializeBoard(int32_t board) override;
  int32_t CloseBoard() override;
  int32_t ResetBoard() override;
  int32_t ResetChip() override;
  int32_t InitializeChip(int32_t prescaler, int32_t jump_width, int32_t segment1, int32_t segment2,
                         int32_t sampling) override;
  int32_t InitializeChip2(int32_t prescaler, int32_t jump_width, int32_t segment1, int32_t segment2,
                          int32_t sampling) override;
  int32_t SetMode(int32_t mode, int32_t option) override;
  int32_t SetMode2(int32_t mode, int32_t option) override;
  int32_t SetOutputControl(int32_t value) override;
  int32_t SetOutputControl2(int32_t value) override;
  int32_t SetAcceptance(uint32_t standard_code, uint32_t standard_mask, uint32_t extended_code,
                        uint32_t extended_mask) override;
  int32_t SetAcceptance2(uint32_t standard_code, uint32_t standard_mask, uint32_t extended_code,
                         uint32_t extended_mask) override;
  int32_t EnableFifo() override;
  int32_t StartChip() override;
  int32_t SetInterruptEvent(std::shared_ptr<TCanInterruptEvent> event) override;
  int32_t ReadAc(TCanEvent& event) override;
  int32_t SendData(uint32_t ident, int32_t extended, int32_t count, const uint8_t* data) override;

 private:
  static constexpr size_t kMaxEvents = 4096;

  bool IsOpen() const { return socket_ >= 0; }
  void Stop();     // the chip: no frame passes, the queued ones go
  void Receive();  // the reader thread
  void Queue(const can_frame& frame);

  const std::string interface_;
  int socket_ = -1;
  int stop_event_ = -1;
  std::thread reader_;
  std::array<can_filter, 2> filters_{};
  std::mutex lock_;  // guards what follows
  std::deque<std::pair<int32_t, TCanEvent>> events_;
  std::shared_ptr<TCanInterruptEvent> event_;
  bool running_ = false;
};

// Makes handles on the interface.
TCanAdapterFactory SocketCanAdapterFactory(const std::string& interface);
// The interface the settings "CANDriverConfig" name under "SocketCANInterface", else "can0".
std::string SocketCanInterfaceSetting(const TSLNamedCollection& can_driver_config);

}  // namespace tav
