#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "comm/ports/port_driver.h"

namespace tav {

class TETHSlave;

// The UDP port of a drive that takes telegrams, unless a setting gives another.
constexpr uint16_t kEthDrivePort = 20000;

// Carries telegrams to and from drives over Ethernet, one telegram per UDP datagram. A channel is
// a drive's IPv4 address (first octet in the high byte): a claim puts the address at the end of
// the address list, whose position is the place of its handler, and every datagram from that
// address, from whatever port, is a telegram of that drive. Datagrams are received on a listener
// thread of the driver's own and delivered by one task per address on the driver's scheduler.
class TETHDriver : public TPortDriver {
 public:
  // After a datagram from a claimed address, on the listener thread.
  using ReceiveNotification = std::function<void(TETHDriver&)>;

  // A place is named by one byte in deliveries: at most this many addresses are claimed at once.
  static constexpr int32_t kPlaces = 256;

  explicit TETHDriver(uint16_t drive_port = kEthDrivePort);
  ~TETHDriver() override;

  // The thread manager is not used: the listener thread is the driver's own.
  void Open(TKxScheduler& scheduler, TThreadManager& thread_manager) override;
  // Used alone: a datagram from a claimed address then only becomes the last datagram and is
  // notified to OnReceive.
  void Open();
  // Stays open while an address is claimed.
  void Close() override;
  // A handler claims the address (130 when it is claimed, 128 when every place is taken), none
  // releases it; the addresses after it move down one place.
  uint8_t SetChannel(int32_t address, TPortReceiveHandler on_receive) override;
  bool HasChannel(int32_t address) const override;

  int32_t IndexOfAddress(uint32_t address) const;  // -1 when not claimed
  int32_t OpenChannelCount() const;
  std::string LastDatagram() const;  // the last from a claimed address
  uint32_t LastAddress() const;      // the last given to SetChannel
  uint64_t ReceivedCount() const;    // datagrams from claimed addresses so far
  uint16_t DrivePort() const { return drive_port_; }

  // One received datagram: from a claimed address and of 1 to 255 bytes it is a telegram,
  // anything else is dropped. On the listener thread.
  void UDPServerRead(const std::string& data, uint32_t peer_address);

  ReceiveNotification OnReceive;  // set while closed

 protected:
  uint8_t SendFrame(int32_t address, const std::string& telegram) override;

 private:
  struct TClaim {
    uint32_t address;
    std::unique_ptr<TETHSlave> slave;  // none when used alone
  };

  void StartListening();
  void StopListening();  // returns once the listener thread has ended
  void ReadDatagram();  // on the listener thread
  uint8_t Claim(uint32_t address, TPortReceiveHandler on_receive);
  void Release(uint32_t address);
  int32_t IndexOf(uint32_t address) const;  // under claims_lock_

  const uint16_t drive_port_;
  int socket_ = -1;
  std::unique_ptr<TThreadManager> listener_;
  // The address list, shared with the listener thread: claims and releases change it under the
  // exclusive lock, lookups and the listener's deliveries read it under the shared one, so that a
  // delivery task that the listener wakes finds the place of its address without waiting for the
  // listener to let go.
  mutable std::shared_mutex claims_lock_;
  std::vector<TClaim> claims_;
  mutable std::mutex last_lock_;  // the last datagram and address, and the count
  std::string last_datagram_;
  uint32_t last_address_ = 0;
  uint64_t received_count_ = 0;
};

}  // namespace tav
