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
// request. Like a drive it also hears the loopback net's broadcasts at its port and answers a
// scan request (05, group low and high byte, 00) for its group or all groups (FFFF) from its own
// address; it counts blink requests (05 FF FF 01). Neither reaches the model.
class UdpTransport {
 public:
  // What the drive answers a scan with.
  struct ScanIdentity {
    uint16_t group = 0;
    std::string name = "Drive";  // padded with 0 bytes to 32
    uint64_t mac = 0;            // the answer's bytes 37 to 42, lowest byte first
    char version = '0';
    size_t length = 43;          // the answer is cut or padded to this many bytes
  };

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

  void SetScanIdentity(const ScanIdentity& identity);
  int BlinkCount() const;
  int ScanRequestCount() const;  // the scan requests heard, answered or not

 private:
  void Run();
  void Read(int socket);
  // True when the datagram was a scan or blink request, which it then answers or counts.
  bool TakeScanDatagram(const std::string& datagram, const Endpoint& sender);
  std::string ScanAnswer() const;

  DriveModel& model_;
  const uint32_t address_;
  const int socket_;
  int broadcast_socket_ = -1;
  uint16_t port_ = 0;
  const int stop_event_;
  mutable std::mutex lock_;
  std::optional<Endpoint> last_sender_;
  ScanIdentity identity_;
  int blinks_ = 0;
  int scan_requests_ = 0;
  std::thread reader_;
};

}  // namespace tav::sim
