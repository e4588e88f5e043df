#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "comm/can/can_driver.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "runtime/text/format.h"
#include "tests/comm/request_lines.h"
#include "tests/sim/can_transport.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/virtual_can_bus.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"

namespace tav::test {

// The Vesk server with its ports, whose "CAN" leads to a virtual bus with a simulated drive as
// node 5, and a message client that talks to the server. Construct it before any other message
// node.
class CanServer {
 public:
  CanServer() {
    bus.InstallFactory();
    RegisterVeskPorts(server);
  }

  TCANDriver& Driver() { return static_cast<TCANDriver&>(*server.GetPortDriver("CAN")); }
  std::string Command(const std::string& text) { return client.Request(kVeskCommandNode, text, 1); }
  std::string Open(int node) { return Command(Format("OpenDevice\tCAN\t%X\t0\t5", node)); }
  std::string Close(int handle) { return Command(Format("CloseDevice\t%X", handle)); }
  std::string Request(const std::string& text) { return client.Request(kVeskRequestNode, text); }

 private:
  MessagingCreated messaging_;

 public:
  sim::VirtualCanBus bus;
  sim::DriveModel drive;
  sim::CanTransport node5{drive, bus, 5};
  TVeskServer server;
  MessageClient client;
};

// Keeps the report lines a driver writes, from whatever thread they come.
class ReportLines {
 public:
  void Attach(TCANDriver& driver) {
    driver.SetReportMemo([this](const std::string& line) {
      std::lock_guard guard(lock_);
      lines_.push_back(line);
    });
  }
  std::vector<std::string> Take() {
    std::lock_guard guard(lock_);
    return std::exchange(lines_, {});
  }
  // For a line written after what it tells of went on: true once it has come, false when it
  // does not within the time WaitUntil gives.
  bool Await(const std::string& line) {
    return WaitUntil([&] {
      std::lock_guard guard(lock_);
      return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    });
  }

 private:
  std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace tav::test
