/*
 * Joins a drive model to the virtual CAN bus. The bus listener queues frames addressed to the
 * node, and the worker thread joins them into telegrams by sender, asks the model and sends its
 * replies back in frames. The lock guards the queue, the stop flag and the frame to drop, which
 * other threads touch as well.
 */
#include "tests/sim/can_transport.h"

#include <chrono>

#include "comm/can/can_frame_layout.h"

namespace tav::sim {

CanTransport::CanTransport(DriveModel& model, VirtualCanBus& bus, uint8_t node)
    : model_(model), bus_(bus), node_(node) {
  listener_ = bus_.AddListener([this](uint32_t ident, const std::string& data) {
    if (CanReceiver(ident) != node_) return;
    std::lock_guard guard(lock_);
    if (stopping_) return;
    frames_.emplace_back(ident, data);
    arrived_.notify_one();
  });
  thread_ = std::thread([this] { Run(); });
}

CanTransport::~CanTransport() {
  // The listener goes first so that no new frames come in; then the flag wakes the thread, which
  // leaves without handling queued frames, and join waits for it.
  bus_.RemoveListener(listener_);
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
    arrived_.notify_one();
  }
  thread_.join();
}

void CanTransport::DropReplyFrame(size_t k) {
  std::lock_guard guard(lock_);
  dropped_frame_ = k;
}

void CanTransport::SendAs(uint8_t sender, uint8_t receiver, const std::string& telegram) {
  std::optional<size_t> dropped;
  {
    std::lock_guard guard(lock_);
    // Swapping with an empty optional uses up the request, so the fault hits one telegram. The
    // lock is released before transmitting.
    dropped.swap(dropped_frame_);
  }
  // Frames carry up to 8 bytes and count down to 0: 17 bytes make 3 frames with counts 2, 1, 0. An
  // empty telegram still takes one empty frame.
  const size_t frames = telegram.empty() ? 1 : (telegram.size() - 1) / 8 + 1;
  for (size_t k = 0; k < frames; ++k) {
    if (dropped == k) continue;
    bus_.Transmit(CanTelegramIdent(sender, receiver, static_cast<uint8_t>(frames - 1 - k)),
                  telegram.substr(k * 8, 8));
  }
}

void CanTransport::Run() {
  while (true) {
    std::pair<uint32_t, std::string> frame;
    {
      std::unique_lock guard(lock_);
      arrived_.wait(guard, [this] { return stopping_ || !frames_.empty(); });
      if (stopping_) return;
      frame = std::move(frames_.front());
      frames_.pop_front();
    }
    Take(frame.first, frame.second);
  }
}

void CanTransport::Take(uint32_t ident, const std::string& data) {
  const uint8_t sender = CanSender(ident);
  std::string& telegram = collecting_[sender];
  telegram += data;
  if (CanFollowing(ident) != 0) return;
  const std::string request = std::move(telegram);
  collecting_.erase(sender);
  for (const DriveModel::Reply& reply : model_.Answer(request)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(reply.delay_ms));
    SendAs(node_, sender, reply.telegram);
  }
}

}  // namespace tav::sim
