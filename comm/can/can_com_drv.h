#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "comm/can/can_adapter.h"
#include "comm/can/can_port.h"

namespace tav {

class TThreadManager;

// Sends and receives raw CAN frames for scripts, beside the Vesk protocol, on an adapter handle
// of its own: it starts its board at 500 kbit/s and lets every frame through, without touching
// the filter or state of the CAN port driver's handle. Failures show only in the results and the
// last result code.
class TCANComDrv {
 public:
  // Raises without a thread manager or without a back end.
  explicit TCANComDrv(TThreadManager* thread_manager);
  ~TCANComDrv();  // detaches the port; the handle's board closes with it
  TCANComDrv(const TCANComDrv&) = delete;
  TCANComDrv& operator=(const TCANComDrv&) = delete;

  bool Open();
  bool InitBoard();  // stops at the first call that does not give 0
  // 1 when the frame went out. A count above 8 or above the data's length, or an identifier
  // beyond 29 bits, gives 0 and sends nothing.
  int32_t SendData(uint32_t ident, int32_t count, const std::string& data);
  void Close();

  int32_t LastResult() const;
  std::string Response() const;  // the data bytes of the last data frame read
  uint32_t LastIdent() const;
  uint64_t ReceivedCount() const;  // data frames read so far

  // Called on the port thread after an event that brought data frames.
  std::function<void(TCANComDrv& driver)> OnReceive;

 private:
  void ReadFrames();  // on the port thread

  TCANPort port_{"CAN1"};
  TThreadManager& thread_manager_;
  std::unique_ptr<TCanAdapter> adapter_;
  mutable std::mutex lock_;
  int32_t last_result_ = 0;
  std::string response_;
  uint32_t last_ident_ = 0;
  uint64_t received_count_ = 0;
};

}  // namespace tav
