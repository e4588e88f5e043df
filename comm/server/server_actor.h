#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

class TKxScheduler;
class TVeskDevice;
class TVeskDeviceList;

// How long a server actor waits for a drive's reply.
struct TReplyTimeouts {
  int32_t reply_ms = 2000;  // after sending
  int32_t busy_ms = 25000;  // after a busy answer that names no time of its own
  // The longest a drive may keep one request busy, counted from sending: repeated busy answers
  // must not hold an actor for ever.
  int32_t busy_limit_ms = 300000;
};

// Serves text request messages from the server's request queue, one at a time and their lines
// one after the other: each line's telegram goes to its device, which the actor holds only while
// it serves that line, and the reply message holds one result line per request line. A device
// whose line goes (or failed a line of the message) gets nothing more of the message: the line in
// flight and every later line for it are answered with the port's failure at once, so that no
// rest of a transfer reaches the drive that comes back on the line.
class TServerActor {
 public:
  enum TState : uint8_t {
    asIdle = 0,
    asDone = 1,
    asNextLine = 2,
    asSend = 3,
    asReply = 4,
    asAnswer = 5,
  };

  TServerActor(TKxScheduler& scheduler, TKxQueue& request_queue, TVeskDeviceList& devices,
               const TReplyTimeouts& timeouts);
  TServerActor(const TServerActor&) = delete;
  TServerActor& operator=(const TServerActor&) = delete;

  void Stop();  // on the server's scheduler thread
  // Whether a telegram sent waits for its reply, whose time-out runs; from any thread.
  bool AwaitsReply() const { return awaits_reply_; }
  // How many telegrams it has sent; from any thread.
  int64_t TelegramsSent() const { return telegrams_sent_; }

 private:
  void Execute(TKxTask& task);
  void TakeRequest(TKxTask& task);
  void ReadLine(TKxTask& task);
  void SendTelegram(TKxTask& task);
  void TakeReply(TKxTask& task);
  void Answer(TKxTask& task);
  void SendReply();

  uint8_t OpenDevice(TKxTask& task);
  void CloseDevice(TKxTask& task);
  TVeskDevice* HeldDevice() const;  // none when the device was closed meanwhile
  bool Cut(uint32_t handle) const;

  uint8_t state_ = asIdle;
  TKxQueue& request_queue_;
  TVeskDeviceList& devices_;
  const TReplyTimeouts& timeouts_;
  TMessageReader reader_;
  TMessageWriter writer_;
  TKxQueue reply_queue_;  // not logged on: only the held device puts replies into it
  TKxTask task_;
  bool holds_device_ = false;
  bool current_command_ = false;
  uint8_t request_id_ = 0;
  uint32_t device_handle_ = 0;
  uint8_t command_code_ = 0;
  uint8_t result_ = 0;
  std::string telegram_;  // the request, then the reply
  int64_t sent_at_ms_ = 0;
  std::atomic<bool> awaits_reply_ = false;
  // Of the message served: the server's count of line losses when it was taken, and the devices
  // that failed a line of it for their port.
  uint64_t losses_at_taking_ = 0;
  std::vector<uint32_t> cut_devices_;
  std::atomic<int64_t> telegrams_sent_ = 0;
};

}  // namespace tav
