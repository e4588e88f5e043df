/*
 * Moves telegrams between one UDP socket and the claimed drive addresses. The listener thread
 * reads a datagram, UDPServerRead finds its sender in claims_ and puts the data into that claim's
 * slave, whose task later delivers it through the base class. A position in claims_ is also the
 * channel place in TPortDriver, so Claim and Release change both. claims_lock_ guards the address
 * list, last_lock_ the values kept for inquiry.
 */
#include "comm/eth/eth_driver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "comm/eth/eth_slave.h"
#include "comm/eth/socket_address.h"
#include "runtime/exception.h"
#include "runtime/tasks/thread_manager.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

constexpr size_t kMaxTelegram = 255;

}  // namespace

TETHDriver::TETHDriver(uint16_t drive_port)
    : TPortDriver(kPlaces, TChannelKind::Addresses), drive_port_(drive_port) {
  SetTypeName("ETH");
}

TETHDriver::~TETHDriver() {
  // The listener has to end before claims_ is cleared, since UDPServerRead uses the slaves in it.
  StopListening();
  claims_.clear();
  TPortDriver::Close();
}

void TETHDriver::Open(TKxScheduler& scheduler, TThreadManager& thread_manager) {
  if (IsOpen()) return;
  // Comes before the base class opens: when no socket can be had, the exception leaves the driver
  // closed.
  StartListening();
  TPortDriver::Open(scheduler, thread_manager);
}

void TETHDriver::Open() {
  if (IsOpen()) return;
  StartListening();
  OpenUnscheduled();
}

void TETHDriver::Close() {
  // Returns without a word while addresses are claimed; the caller must release them first.
  if (!IsOpen() || OpenChannelCount() > 0) return;
  StopListening();
  TPortDriver::Close();
}

void TETHDriver::StartListening() {
  const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // Port 0 lets the system choose the local port; drive_port_ is only the destination in
  // SendFrame.
  const sockaddr_in any = SocketAddress(INADDR_ANY, 0);
  if (udp < 0 || bind(udp, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
    // Saved before close, which may overwrite errno.
    const int error = errno;
    if (udp >= 0) close(udp);
    throw Exception(Format("TETHDriver.Open: no UDP socket: %s", strerror(error)));
  }
  // Set before the listener starts, because ReadDatagram reads socket_ on that thread, and so that
  // StopListening can close it if the start fails.
  socket_ = udp;
  try {
    listener_ = std::make_unique<TThreadManager>("ETHListener");
    listener_->NewThreadClient([this](TThreadClient&) { ReadDatagram(); }, socket_);
  } catch (...) {
    StopListening();
    throw;
  }
}

void TETHDriver::StopListening() {
  // The thread ends before the descriptor is closed; otherwise it could read from a number the
  // system has already given to something else. The -1 lets a second call, as from the destructor
  // after Close, do nothing.
  listener_.reset();
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

// One datagram per call: the listener calls again at once while more are queued.
void TETHDriver::ReadDatagram() {
  // One byte more than a telegram takes tells a datagram that is too long.
  char buffer[kMaxTelegram + 1];
  sockaddr_in peer{};
  socklen_t peer_size = sizeof peer;
  const ssize_t got = recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC,
                               reinterpret_cast<sockaddr*>(&peer), &peer_size);
  if (got < 0) return;
  // MSG_TRUNC makes got the datagram's full length, even beyond the buffer. For 300 bytes the
  // string gets min(300, 256) = 256, which UDPServerRead drops as over 255.
  UDPServerRead(std::string(buffer, std::min(static_cast<size_t>(got), sizeof buffer)),
                ntohl(peer.sin_addr.s_addr));
}

void TETHDriver::UDPServerRead(const std::string& data, uint32_t peer_address) {
  if (data.empty() || data.size() > kMaxTelegram) return;
  {
    std::shared_lock guard(claims_lock_);  // keeps the slave while it takes the telegram
    const int32_t index = IndexOf(peer_address);
    if (index < 0) return;
    {
      // Taken inside claims_lock_; no method takes the two in the opposite order, which could
      // deadlock.
      std::lock_guard last(last_lock_);
      last_datagram_ = data;
      ++received_count_;
    }
    // A claim made without a scheduler has no slave; its datagram is still recorded and notified.
    if (TETHSlave* slave = claims_[static_cast<size_t>(index)].slave.get()) slave->Put(data);
  }
  // Called after claims_lock_ is released, so the handler can use methods that take it, such as
  // SetChannel.
  if (OnReceive) OnReceive(*this);
}

uint8_t TETHDriver::SendFrame(int32_t address, const std::string& telegram) {
  const sockaddr_in drive = SocketAddress(static_cast<uint32_t>(address), drive_port_);
  const ssize_t sent = sendto(socket_, telegram.data(), telegram.size(), 0,
                              reinterpret_cast<const sockaddr*>(&drive), sizeof drive);
  // prOK means that the system accepted the whole datagram, not that the drive received it.
  return sent == static_cast<ssize_t>(telegram.size()) ? prOK : prSendFailed;
}

uint8_t TETHDriver::SetChannel(int32_t address, TPortReceiveHandler on_receive) {
  {
    std::lock_guard guard(last_lock_);
    last_address_ = static_cast<uint32_t>(address);
  }
  if (on_receive) return Claim(static_cast<uint32_t>(address), std::move(on_receive));
  Release(static_cast<uint32_t>(address));
  return prOK;
}

// The place is worked out before the base class and the list are changed, so claims and releases
// must come one at a time. Until the final push_back, datagrams from the address are dropped as
// unclaimed.
uint8_t TETHDriver::Claim(uint32_t address, TPortReceiveHandler on_receive) {
  size_t place;
  {
    std::shared_lock guard(claims_lock_);
    if (IndexOf(address) >= 0) return prChannelInUse;
    place = claims_.size();  // past the last place the table refuses the claim
  }
  const uint8_t result =
      TPortDriver::SetChannel(static_cast<int32_t>(place), std::move(on_receive));
  // A refusal returns before claims_ is touched, so the list and the base class's places still
  // agree.
  if (result != prOK) return result;
  auto slave = Scheduler() ? std::make_unique<TETHSlave>(address, *this, *Scheduler()) : nullptr;
  std::lock_guard guard(claims_lock_);
  claims_.push_back({address, std::move(slave)});
  return prOK;
}

void TETHDriver::Release(uint32_t address) {
  // Declared before the guard and hence destroyed after it: the task's Deliver takes claims_lock_
  // through IndexOfAddress, so freeing the slave under the exclusive lock could block both.
  std::unique_ptr<TETHSlave> slave;  // freed after the lock: its task may be about to deliver
  std::lock_guard guard(claims_lock_);
  const int32_t index = IndexOf(address);
  // Releasing an address that is not claimed is no error; SetChannel still returns prOK.
  if (index < 0) return;
  TPortDriver::SetChannel(index, nullptr);
  slave = std::move(claims_[static_cast<size_t>(index)].slave);
  // With A, B and C at 0, 1 and 2, releasing B moves C to 1. This is why a slave keeps its address
  // and looks up the place for each delivery.
  claims_.erase(claims_.begin() + index);
}

bool TETHDriver::HasChannel(int32_t address) const {
  return IndexOfAddress(static_cast<uint32_t>(address)) >= 0;
}

int32_t TETHDriver::IndexOfAddress(uint32_t address) const {
  std::shared_lock guard(claims_lock_);
  return IndexOf(address);
}

// Takes no lock itself because callers such as Release already hold claims_lock_, which a thread
// must not lock twice.
int32_t TETHDriver::IndexOf(uint32_t address) const {
  const auto found = std::find_if(claims_.begin(), claims_.end(),
                                  [&](const TClaim& claim) { return claim.address == address; });
  return found == claims_.end() ? -1 : static_cast<int32_t>(found - claims_.begin());
}

int32_t TETHDriver::OpenChannelCount() const {
  std::shared_lock guard(claims_lock_);
  return static_cast<int32_t>(claims_.size());
}

std::string TETHDriver::LastDatagram() const {
  std::lock_guard guard(last_lock_);
  return last_datagram_;
}

uint32_t TETHDriver::LastAddress() const {
  std::lock_guard guard(last_lock_);
  return last_address_;
}

uint64_t TETHDriver::ReceivedCount() const {
  std::lock_guard guard(last_lock_);
  return received_count_;
}

}  // namespace tav
