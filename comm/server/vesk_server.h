#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "comm/server/server_actor.h"
#include "comm/server/server_work.h"
#include "runtime/tasks/thread_manager.h"
#include "comm/server/vesk_device_list.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/remote/kx_remote_server.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

class TPortDriver;

// The message nodes by which clients reach the server: telegram requests go to the request
// queue, "OpenDevice" and "CloseDevice" to the command queue.
constexpr uint16_t kVeskRequestNode = 0;
constexpr uint16_t kVeskCommandNode = 1;
constexpr int kVeskServerActors = 20;

// The one way to the drives: owns the named ports and the opened devices, opens and closes
// devices on request of its command queue and carries telegram requests to the devices with its
// server actors. Clients only exchange text messages with its two queues. Its tasks run on the
// thread of its scheduler "VeskScheduler", its ports wait on the port thread "VeskServer".
class TVeskServer {
 public:
  // Must come before any other plain message node logs on: its queues take nodes 0 and 1.
  TVeskServer();
  ~TVeskServer();  // closes every device and port
  TVeskServer(const TVeskServer&) = delete;
  TVeskServer& operator=(const TVeskServer&) = delete;

  // False for no driver or a name registered already (the driver is dropped then).
  bool RegisterPort(const std::string& name, std::unique_ptr<TPortDriver> driver);
  // The speed of the port's next opening; false for an unregistered name.
  bool SetPortBaudRate(const std::string& name, int32_t baud_rate);
  int32_t GetPortCount() const { return static_cast<int32_t>(ports_.size()); }
  std::string GetPortName(int32_t index) const;   // empty outside the table
  std::string GetPortType(const std::string& name) const;  // empty for an unregistered name
  TPortDriver* GetPortDriver(const std::string& name) const;

  // On the server's thread. Port "CAN": index is the node number; "ETH": the IP address is the
  // channel; any other port text is a port name, optionally followed by ":" and a decimal
  // channel. Unsolicited telegrams go to the sender node and domain as messages of the type.
  // Failures raise with the text the "OpenDevice" reply carries.
  int32_t OpenDevice(const std::string& port, uint32_t index, uint32_t ip_address,
                     uint16_t sender_node, uint8_t sender_domain, uint8_t message_type);
  void CloseDevice(uint32_t handle);  // a handle without device does nothing

  // From any thread: the client whose requests came from the domain (1 to 255, a remote link's
  // node) is gone. On the server's thread every device it opened is closed, with a warning each,
  // and an "OpenDevice" of it that comes later is refused: its replies would reach nobody.
  void ClientGone(uint8_t domain);
  // A remote server through which the clients of other program instances reach this server's
  // drives; the devices of a client whose connection ends are closed (ClientGone).
  std::unique_ptr<TKxRemoteServer> NewRemoteServer(TKxRemoteServerSettings settings);

  // Runs the work on the server's thread, where claims and sends of the ports belong.
  void Perform(std::function<void()> work);
  // On the server's thread: the registered port, opened when it is not; raises for an unknown
  // name or a port that does not open.
  TPortDriver& OpenPort(const std::string& name);

  TReplyTimeouts& Timeouts() { return timeouts_; }
  // The devices open; on the server's thread, or after the reply to the last "OpenDevice" or
  // "CloseDevice" has been received.
  int32_t DeviceCount() const { return devices_.Count(); }
  // How many telegrams sent wait for their replies; from any thread.
  int32_t RepliesAwaited() const;
  // How many telegrams went out to the devices; from any thread.
  int64_t TelegramsSent() const;

 private:
  std::unique_ptr<TVeskDevice> CreateDevice(const std::string& port, uint32_t index,
                                            uint32_t ip_address);
  TPortDriver& RegisteredDriver(const std::string& name, const std::string& port_text) const;
  void OpenPort(TPortDriver& driver);
  void CommandStep(TKxTask& task);
  void ServeCommand();
  void CloseDevicesOf(uint8_t domain);
  void ShutDown();  // on the server's thread

  TReplyTimeouts timeouts_;
  // The writer of debug channel 1, handed to every device for its telegram trace. Shared with
  // the debug manager's client entry, which outlives the server.
  std::shared_ptr<TDebugWriter> trace_writer_ = std::make_shared<TDebugWriter>();
  std::unique_ptr<TKxScheduler> scheduler_;
  TThreadManager thread_manager_{"VeskServer"};
  std::vector<std::pair<std::string, std::unique_ptr<TPortDriver>>> ports_;
  TKxQueue request_queue_;
  TKxQueue command_queue_;
  TVeskDeviceList devices_;
  std::bitset<256> gone_domains_;  // node ids, and so domains, are never reused
  std::vector<std::unique_ptr<TServerActor>> actors_;
  TMessageReader command_reader_;
  TMessageWriter command_writer_;
  std::unique_ptr<TKxTask> command_task_;
  std::unique_ptr<TServerWork> work_;
};

}  // namespace tav
