#pragma once

#include <cstdint>
#include <string>

#include "comm/server/telegram_mask.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TKxQueue;
class TKxTask;
class TPortDriver;

// The message types in the reply queue of the request in flight: the drive's reply, or the news
// from LineLost that no reply can come.
constexpr uint8_t kDriveReply = 0;
constexpr uint8_t kLineLostReply = 1;

// The server's entry for one opened drive on one channel of a port driver. One task at a time
// owns the drive; the reply to its request is told apart by the command code it repeats in its
// first byte and goes to that task's reply queue. Every other telegram from the drive is
// forwarded as an unsolicited message. Used on the server's scheduler thread only.
class TDeviceDriver {
 public:
  // Claims the channel; when the claim fails the entry has no port and every Send gives 144.
  TDeviceDriver(TPortDriver& port_driver, TKxQueue& server_queue, int32_t channel);
  virtual ~TDeviceDriver();  // releases the channel and closes the port driver
  TDeviceDriver(const TDeviceDriver&) = delete;
  TDeviceDriver& operator=(const TDeviceDriver&) = delete;

  // The task's next step runs once it owns the device, or the time-out expired.
  void Lock(TKxTask& task, int32_t timeout_ms);
  uint8_t Unlock(TKxTask& task);  // 145 when the task is not the owner
  bool IsOwner(const TKxTask& task) const { return ownership_.IsOwner(task); }

  // Replies carrying code go to the reply queue until released.
  void AssignCurrentService(TKxQueue& reply_queue, uint8_t code);
  void ReleaseCurrentService(const TKxQueue& reply_queue);
  uint8_t Send(TKxTask& task, const std::string& telegram);

  // The drive's line has gone, as the loss-th of the server's line losses: the request in flight
  // gets a reply of type kLineLostReply at once, and a request taken before is not to be sent.
  void LineLost(uint64_t loss);
  // Whether the line went after the server had counted that many losses.
  bool LostSince(uint64_t losses) const { return lost_at_ > losses; }

  // Unsolicited telegrams go to this receiver as messages of this type; dropped until set.
  void SetUnsolicitedAddress(uint16_t node, uint8_t domain, uint8_t message_type);
  void SetOnTrace(TDebugWriter writer) { on_trace_ = std::move(writer); }

  TPortDriver* PortDriver() const { return port_driver_; }

 private:
  void DoReceive(const std::string& telegram);
  // The telegram with its password bytes, from secret_from on, masked.
  void Trace(uint16_t code_base, const char* direction, const std::string& telegram,
             size_t secret_from) const;

  bool forward_unsolicited_ = false;
  uint16_t unsolicited_node_ = 0;
  uint8_t unsolicited_domain_ = 0;
  uint8_t unsolicited_type_ = 0;
  TPortDriver* port_driver_ = nullptr;  // none when the claim failed
  int32_t channel_;
  TKxQueue& server_queue_;
  TDebugWriter on_trace_;
  TTelegramMask mask_;
  TKxSemaphore ownership_;
  int32_t current_code_ = -1;  // the first byte of the request being served
  TKxQueue* reply_queue_ = nullptr;
  uint64_t lost_at_ = 0;  // the server's count of line losses at the last one of this drive
};

}  // namespace tav
