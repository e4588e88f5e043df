#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tav {

class TThreadManager;

// The Ethernet scan's own UDP socket: a port the system chooses, broadcasts allowed, and a
// listener thread that hands each datagram to OnDatagram with its sender's address. Freeing it
// stops and joins the listener before the socket closes.
class TETHScanSocket {
 public:
  // Called on the listener thread.
  using TDatagramHandler = std::function<void(const std::string& data, uint32_t sender)>;

  // Raises when the system gives no socket.
  explicit TETHScanSocket(TDatagramHandler on_datagram);
  ~TETHScanSocket();
  TETHScanSocket(const TETHScanSocket&) = delete;
  TETHScanSocket& operator=(const TETHScanSocket&) = delete;

  // 0 when the whole datagram went out, else the system's error code.
  int SendTo(uint32_t address, uint16_t port, const std::string& bytes);

 private:
  void Read();

  const TDatagramHandler on_datagram_;
  int socket_ = -1;
  std::unique_ptr<TThreadManager> listener_;
};

}  // namespace tav
