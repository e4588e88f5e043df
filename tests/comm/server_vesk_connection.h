#pragma once

#include <string>

#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_task.h"
#include "tests/comm/fake_vesk_connection.h"

namespace tav::test {

// A device connection opened at the real Vesk server with the layout of the drive simulator: its
// queue takes the "OpenDevice" reply and the drive's unsolicited telegrams, which its task on the
// main scheduler hands to the listeners.
class ServerVeskConnection : public FakeVeskConnection {
 public:
  ServerVeskConnection();
  ServerVeskConnection(const ServerVeskConnection&) = delete;
  ServerVeskConnection& operator=(const ServerVeskConnection&) = delete;

  // Asks the server to open the port and steps the main scheduler until it answers: the reply
  // line after "OpenDevice", "OK" and the handle or "ERROR" and the text.
  std::string Open(const std::string& port);

 private:
  void Receive(TKxTask& task);

  TKxQueue queue_;
  TKxTask task_{"ServerVeskConnection"};
  std::string open_reply_;
};

}  // namespace tav::test
