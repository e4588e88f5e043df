#pragma once

#include <string>

#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"

namespace tav::test {

// The real Vesk server with its ports, whose "COM1" (or the port given) leads through the RS232
// driver to the drive simulator on a pseudo-terminal, and the one Vesk client with the pattern
// classes. Messaging and the main scheduler must exist before it, and no other plain message
// node: the server's queues take nodes 0 and 1.
class SimulatedDriveLine {
 public:
  explicit SimulatedDriveLine(const std::string& port = "COM1") : port_(port) {
    RegisterVeskPorts(server);
    SetSerialDevicePath(port, line.DevicePath());
    if (auto* driver = dynamic_cast<TRsDriver*>(server.GetPortDriver(port))) {
      driver->SetOpenDelay(0);
      driver->SetByteGap(5000);  // a loaded machine may pause within a frame
    }
    RegisterVeskPatterns(client);
    VeskClient = &client;
  }
  ~SimulatedDriveLine() {
    VeskClient = nullptr;
    SetSerialDevicePath(port_, "");
  }
  SimulatedDriveLine(const SimulatedDriveLine&) = delete;
  SimulatedDriveLine& operator=(const SimulatedDriveLine&) = delete;

  TVeskServer server;  // the first plain message nodes
  sim::DriveModel drive;
  sim::PtyTransport line{drive};
  TVeskClient client;

 private:
  std::string port_;
};

}  // namespace tav::test
