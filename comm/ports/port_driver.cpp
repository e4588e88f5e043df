/*
 * Keeps a table of receive handlers indexed by channel and checks requests before a concrete
 * driver sees them. Opening allots one empty entry per channel, and closing drops them all. Send
 * passes a telegram down to the derived class's SendFrame, while DoReceive takes one up to the
 * handler of its channel.
 */
#include "comm/ports/port_driver.h"

namespace tav {

namespace {
// TRsDriver::SendFrame relies on this cut: its frame has room for 255 data bytes and gives their
// count in one byte.
constexpr size_t kMaxTelegram = 255;
}

TPortDriver::TPortDriver(int32_t channel_count, TChannelKind kind)
    : channel_count_(channel_count), kind_(kind) {}

void TPortDriver::Open(TKxScheduler& scheduler, TThreadManager& thread_manager) {
  OpenTables(&scheduler, &thread_manager);
}

void TPortDriver::OpenUnscheduled() { OpenTables(nullptr, nullptr); }

void TPortDriver::OpenTables(TKxScheduler* scheduler, TThreadManager* thread_manager) {
  if (open_) return;
  scheduler_ = scheduler;
  thread_manager_ = thread_manager;
  receive_handlers_.assign(static_cast<size_t>(channel_count_), nullptr);
  open_ = true;
}

void TPortDriver::Close() {
  if (!open_) return;
  open_ = false;
  receive_handlers_.clear();
  scheduler_ = nullptr;
}

uint8_t TPortDriver::SetChannel(int32_t channel, TPortReceiveHandler on_receive) {
  if (channel < 0 || channel >= channel_count_) return prChannelOutOfRange;
  // Claims and releases may come while the driver is closed: the table then starts empty.
  if (receive_handlers_.empty()) receive_handlers_.resize(static_cast<size_t>(channel_count_));
  const auto place = receive_handlers_.begin() + channel;
  if (!on_receive && kind_ == TChannelKind::Addresses) {
    // The empty entry appended keeps the table at full size: with handlers A, B, C at 0 to 2,
    // releasing 1 leaves A, C, none.
    receive_handlers_.erase(place);
    receive_handlers_.emplace_back();
    return prOK;
  }
  if (on_receive && *place) return prChannelInUse;
  *place = std::move(on_receive);
  return prOK;
}

bool TPortDriver::HasChannel(int32_t channel) const {
  return channel >= 0 && static_cast<size_t>(channel) < receive_handlers_.size() &&
         receive_handlers_[static_cast<size_t>(channel)];
}

uint8_t TPortDriver::Send(int32_t channel, const std::string& telegram) {
  if (!open_) return prPortNotOpen;
  if (kind_ == TChannelKind::Places && (channel < 0 || channel >= channel_count_)) {
    return prChannelOutOfRange;
  }
  return SendFrame(channel, telegram.substr(0, kMaxTelegram));
}

void TPortDriver::DoReceive(uint8_t channel, const std::string& telegram) {
  // Close empties the table, so a telegram that arrives after it is dropped here.
  if (channel >= receive_handlers_.size()) return;
  const TPortReceiveHandler& handler = receive_handlers_[channel];
  if (handler) handler(channel, telegram);
}

}  // namespace tav
