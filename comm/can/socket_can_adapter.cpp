/*
 * Carries CAN frames between a system socket and the adapter's callers. InitializeBoard binds the
 * socket with an empty filter and starts the reader thread; SetAcceptance only stores the filters,
 * which StartChip hands to the socket before it sets running_. Frames then go from Receive through
 * Queue into events_, where ReadAc takes them out, while SendData writes straight to the socket.
 * lock_ covers what the reader shares with the callers; the two descriptors change only while no
 * reader thread runs.
 */
#include "comm/can/socket_can_adapter.h"

#include <linux/can/raw.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "script/composites/sl_named_collection.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {

constexpr const char* kDefaultInterface = "can0";

// The count written stays in the eventfd and nothing here reads it back, so the descriptor remains
// readable and poll sees it whenever the reader gets there.
void SetEventFd(int event) {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(event, &one, sizeof one);
}

}  // namespace

TSocketCanAdapter::TSocketCanAdapter(std::string interface) : interface_(std::move(interface)) {}

TSocketCanAdapter::~TSocketCanAdapter() { CloseBoard(); }

int32_t TSocketCanAdapter::InitializeBoard(int32_t) {
  if (IsOpen()) return 0xFE0E;  // "Device already open"
  const int file = socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC, CAN_RAW);
  if (file < 0) return crNoDevice;
  sockaddr_can address{};
  address.can_family = AF_CAN;
  // if_nametoindex gives 0 for an unknown name. That must be refused, because a bind with index 0
  // takes frames from every CAN interface.
  address.can_ifindex = static_cast<int>(if_nametoindex(interface_.c_str()));
  // Nothing passes until the chip runs.
  const bool ready = address.can_ifindex != 0 &&
                     setsockopt(file, SOL_CAN_RAW, CAN_RAW_FILTER, nullptr, 0) == 0 &&
                     bind(file, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int stop = ready ? eventfd(0, EFD_CLOEXEC) : -1;
  if (stop < 0) {
    close(file);
    return crNoDevice;
  }
  // The members are set only now, so a failure above leaves the adapter closed, and before the
  // thread starts, since Receive reads both.
  socket_ = file;
  stop_event_ = stop;
  reader_ = std::thread([this] { Receive(); });
  return crOK;
}

int32_t TSocketCanAdapter::CloseBoard() {
  if (!IsOpen()) return crOK;
  // The order matters: the signal wakes poll, the join waits for Receive to return, and only then
  // may the descriptors close. lock_ must not be held during the join, because Queue may be
  // waiting for it.
  SetEventFd(stop_event_);
  reader_.join();
  close(stop_event_);
  close(socket_);
  socket_ = stop_event_ = -1;
  std::lock_guard guard(lock_);
  running_ = false;
  events_.clear();
  return crOK;
}

int32_t TSocketCanAdapter::ResetBoard() { return ResetChip(); }

int32_t TSocketCanAdapter::ResetChip() {
  if (!IsOpen()) return crNotInitialized;
  Stop();
  return crOK;
}

void TSocketCanAdapter::Stop() {
  // The filter closes first: a frame queued before the lock is taken goes with the clear, and a
  // later one fails the test of running_ in Queue.
  setsockopt(socket_, SOL_CAN_RAW, CAN_RAW_FILTER, nullptr, 0);
  std::lock_guard guard(lock_);
  running_ = false;
  events_.clear();
}

// The bit rate is the interface's, set by the system.
int32_t TSocketCanAdapter::InitializeChip(int32_t, int32_t, int32_t, int32_t, int32_t) {
  return IsOpen() ? crOK : crNotInitialized;
}

int32_t TSocketCanAdapter::SetOutputControl(int32_t) { return IsOpen() ? crOK : crNotInitialized; }

int32_t TSocketCanAdapter::EnableFifo() { return IsOpen() ? crOK : crNotInitialized; }

// A SocketCAN interface has one channel: the calls for a second one do nothing.
int32_t TSocketCanAdapter::InitializeChip2(int32_t, int32_t, int32_t, int32_t, int32_t) {
  return crOK;
}
int32_t TSocketCanAdapter::SetMode(int32_t, int32_t) { return crOK; }
int32_t TSocketCanAdapter::SetMode2(int32_t, int32_t) { return crOK; }
int32_t TSocketCanAdapter::SetOutputControl2(int32_t) { return crOK; }
int32_t TSocketCanAdapter::SetAcceptance2(uint32_t, uint32_t, uint32_t, uint32_t) { return crOK; }

int32_t TSocketCanAdapter::SetAcceptance(uint32_t standard_code, uint32_t standard_mask,
                                         uint32_t extended_code, uint32_t extended_mask) {
  if (!IsOpen()) return crNotInitialized;
  // The frame format flag takes part in each mask, so that each filter passes one format only.
  filters_[0] = {standard_code & CAN_SFF_MASK, (standard_mask & CAN_SFF_MASK) | CAN_EFF_FLAG};
  // A filter passes a frame when both agree in the mask's bits. Extended code 0x123 with mask
  // 0x1FFFFFFF gives 0x80000123 and 0x9FFFFFFF, so a standard frame 0x123 fails on the flag bit.
  filters_[1] = {(extended_code & CAN_EFF_MASK) | CAN_EFF_FLAG,
                 (extended_mask & CAN_EFF_MASK) | CAN_EFF_FLAG};
  return crOK;
}

int32_t TSocketCanAdapter::StartChip() {
  if (!IsOpen()) return crNotInitialized;
  if (setsockopt(socket_, SOL_CAN_RAW, CAN_RAW_FILTER, filters_.data(),
                 sizeof(can_filter) * filters_.size()) != 0) {
    return crParameterError;
  }
  std::lock_guard guard(lock_);
  running_ = true;
  return crOK;
}

int32_t TSocketCanAdapter::SetInterruptEvent(std::shared_ptr<TCanInterruptEvent> event) {
  std::lock_guard guard(lock_);
  event_ = std::move(event);
  // Frames queued before the event was attached would otherwise stay unannounced until the next
  // one arrives.
  if (event_ && !events_.empty()) event_->Set();
  return crOK;
}

int32_t TSocketCanAdapter::ReadAc(TCanEvent& event) {
  std::lock_guard guard(lock_);
  if (events_.empty()) return 0;
  const auto [kind, queued] = events_.front();
  events_.pop_front();
  event = queued;
  return kind;
}

int32_t TSocketCanAdapter::SendData(uint32_t ident, int32_t extended, int32_t count,
                                    const uint8_t* data) {
  if (!IsOpen()) return crNotInitialized;
  {
    // The lock covers only the test; holding it through the write would keep the reader waiting in
    // Queue.
    std::lock_guard guard(lock_);
    if (!running_) return crNotInitialized;
  }
  if (count < 0 || count > kCanMaxData) return crParameterError;
  can_frame frame{};
  frame.can_id = extended ? (ident & CAN_EFF_MASK) | CAN_EFF_FLAG : ident & CAN_SFF_MASK;
  frame.can_dlc = static_cast<uint8_t>(count);
  std::copy_n(data, count, frame.data);
  ssize_t written;
  do {
    written = write(socket_, &frame, sizeof frame);
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(sizeof frame) ? crOK : crParameterError;
}

void TSocketCanAdapter::Receive() {
  pollfd waits[] = {{socket_, POLLIN, 0}, {stop_event_, POLLIN, 0}};
  while (true) {
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The stop event is tested first, so a steady flow of frames cannot hold up CloseBoard.
    if (waits[1].revents) return;
    can_frame frame;
    // Without MSG_DONTWAIT, a wake-up with no frame to read would block here, where the stop event
    // goes unseen.
    const ssize_t got = recv(socket_, &frame, sizeof frame, MSG_DONTWAIT);
    if (got == static_cast<ssize_t>(sizeof frame)) {
      Queue(frame);
    } else if (got < 0 && errno != EAGAIN && errno != EINTR) {
      return;  // the interface is gone
    }
  }
}

void TSocketCanAdapter::Queue(const can_frame& frame) {
  if (frame.can_id & CAN_ERR_FLAG) return;
  const bool extended = frame.can_id & CAN_EFF_FLAG;
  const bool remote = frame.can_id & CAN_RTR_FLAG;
  TCanEvent event;
  // The flag bits leave the ident: 0x80000123 becomes Ident 0x123 with the kind ceExtendedData.
  event.Ident = frame.can_id & (extended ? CAN_EFF_MASK : CAN_SFF_MASK);
  event.DataLength = std::min<uint8_t>(frame.can_dlc, kCanMaxData);
  std::copy_n(frame.data, event.DataLength, event.Data.begin());
  const int32_t kind = remote ? (extended ? ceExtendedRemote : ceStandardRemote)
                              : (extended ? ceExtendedData : ceStandardData);
  std::lock_guard guard(lock_);
  // A full queue loses the frame; the receiver notices the gap in the counts.
  if (!running_ || events_.size() >= kMaxEvents) return;
  events_.emplace_back(kind, event);
  // Set runs under lock_, which is not recursive, so it must not call back into this adapter.
  if (event_) event_->Set();
}

TCanAdapterFactory SocketCanAdapterFactory(const std::string& interface) {
  return [interface] { return std::make_unique<TSocketCanAdapter>(interface); };
}

std::string SocketCanInterfaceSetting(const TSLNamedCollection& can_driver_config) {
  const char* const key = "SocketCANInterface";
  if (!can_driver_config.Exists(key)) return kDefaultInterface;
  const TSLObject* value = can_driver_config.GetObjWithName(key);
  if (!Is<TSLString>(value)) return kDefaultInterface;
  const std::string name = can_driver_config.GetString(key);
  return name.empty() ? kDefaultInterface : name;
}

}  // namespace tav
