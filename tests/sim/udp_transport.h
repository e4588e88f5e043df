#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tests/sim/drive_model.h"

namespace tav::sim {

// Puts a drive model behind a UDP socket on an address of the loopback net (127.0.0.N): answers
// every datagram with the model's replies to whoever sent it, and sends datagrams of any size on
// request.
class UdpTransport {
 public:
  // An IPv4 address (first octet in the high byte) and port.
  struct Endpoint {
    uint32_t address = 0;
    uint16_t port = 0;
  };

  // Port 0 lets the system choose one, which Port() then tells.
  UdpTransport(DriveModel& model, uint32_t address, uint16_t port = 0);
  ~UdpTransport();
  UdpTransport(const UdpTransport&) = delete;
  UdpTransport& operator=(const UdpTransport&) = delete;

  uint32_t Address() const { return address_; }
  uint16_t Port() const { return port_; }
  // Where the last datagram came from; nothing before the first.
  std::optional<Endpoint> LastSender() const;
  // Bytes as one datagram from the drive's socket.
  void SendTo(const Endpoint& to, const std::string& bytes);
  // To the sender of the last datagram.
  void SendUnsolicited(const std::string& bytes);

 private:
  void Run();

  DriveModel& model_;
  const uint32_t address_;
  const int socket_;
  uint16_t port_ = 0;
  const int stop_event_;
  mutable std::mutex lock_;
  std::optional<Endpoint> last_sender_;
  std::thread reader_;
};

}  // namespace tav::sim
