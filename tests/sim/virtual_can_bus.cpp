/*
 * Each adapter enters itself in the bus's list when made and leaves it when destroyed, so the bus
 * must outlive its adapters. The adapter's interface methods go through Call, which logs, looks
 * for an injected result and only then does the work, all under the bus's one lock. A sent frame
 * passes through Deliver into the queues of the other adapters, where ReadAc fetches it, and on to
 * the listeners if it is extended. The lock is not recursive: whatever runs under it must use the
 * unlocked helpers (Log, Injected, Deliver, Receive) and not the public methods.
 */
#include "tests/sim/virtual_can_bus.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "runtime/text/format.h"

namespace tav::sim {

// One handle on the bus. Everything it keeps is guarded by the bus's lock.
class VirtualCanAdapter : public TCanAdapter {
 public:
  explicit VirtualCanAdapter(VirtualCanBus& bus) : bus_(bus) {
    std::lock_guard guard(bus_.lock_);
    bus_.adapters_.push_back(this);
  }
  ~VirtualCanAdapter() override {
    std::lock_guard guard(bus_.lock_);
    std::erase(bus_.adapters_, this);
  }

  int32_t InitializeBoard(int32_t board) override {
    // The last argument is false because this call is the one that opens the board.
    return Call(
        Format("InitializeBoard(%d)", board),
        [&] {
          if (open_) return int32_t{0xFE0E};  // already open
          open_ = true;
          return int32_t{crOK};
        },
        false);
  }
  // Also gives crOK on a board that is not open. The filter and the interrupt event outlast it and
  // still hold after the next InitializeBoard.
  int32_t CloseBoard() override {
    return Call(
        "CloseBoard()",
        [&] {
          open_ = running_ = false;
          events_.clear();
          return int32_t{crOK};
        },
        false);
  }
  int32_t ResetBoard() override {
    return Call("ResetBoard()", [&] { return Stop(); });
  }
  int32_t ResetChip() override {
    return Call("ResetChip()", [&] { return Stop(); });
  }
  // The timing values are only logged, where a test can compare them through Calls(); they do not
  // affect which frames arrive.
  int32_t InitializeChip(int32_t prescaler, int32_t jump_width, int32_t segment1, int32_t segment2,
                         int32_t sampling) override {
    return Call(Format("InitializeChip(%d, %d, %d, %d, %d)", prescaler, jump_width, segment1,
                       segment2, sampling),
                Ok);
  }
  int32_t InitializeChip2(int32_t prescaler, int32_t jump_width, int32_t segment1, int32_t segment2,
                          int32_t sampling) override {
    return Call(Format("InitializeChip2(%d, %d, %d, %d, %d)", prescaler, jump_width, segment1,
                       segment2, sampling),
                Ok);
  }
  int32_t SetMode(int32_t mode, int32_t option) override {
    return Call(Format("SetMode(%d, %d)", mode, option), Ok);
  }
  int32_t SetMode2(int32_t mode, int32_t option) override {
    return Call(Format("SetMode2(%d, %d)", mode, option), Ok);
  }
  int32_t SetOutputControl(int32_t value) override {
    return Call(Format("SetOutputControl(%d)", value), Ok);
  }
  int32_t SetOutputControl2(int32_t value) override {
    return Call(Format("SetOutputControl2(%d)", value), Ok);
  }
  int32_t SetAcceptance(uint32_t standard_code, uint32_t standard_mask, uint32_t extended_code,
                        uint32_t extended_mask) override {
    return Call(
        AcceptanceCall("SetAcceptance", standard_code, standard_mask, extended_code, extended_mask),
        [&] {
          // Receive tests every later frame against these; frames already queued stay.
          standard_code_ = standard_code;
          standard_mask_ = standard_mask;
          extended_code_ = extended_code;
          extended_mask_ = extended_mask;
          return int32_t{crOK};
        });
  }
  // Only logged: the filter that Receive uses is the one from SetAcceptance.
  int32_t SetAcceptance2(uint32_t standard_code, uint32_t standard_mask, uint32_t extended_code,
                         uint32_t extended_mask) override {
    return Call(AcceptanceCall("SetAcceptance2", standard_code, standard_mask, extended_code,
                               extended_mask),
                Ok);
  }
  int32_t EnableFifo() override { return Call("EnableFifo()", Ok); }
  int32_t StartChip() override {
    return Call("StartChip()", [&] {
      // Until this is set, Receive drops frames and SendData gives crNotInitialized.
      running_ = true;
      return int32_t{crOK};
    });
  }
  int32_t SetInterruptEvent(std::shared_ptr<TCanInterruptEvent> event) override {
    return Call(
        event ? "SetInterruptEvent(event)" : "SetInterruptEvent(none)",
        [&] {
          interrupt_ = std::move(event);
          // Frames may have been queued before the event was given; without this, a thread waiting
          // on it would sleep until the next frame.
          if (interrupt_ && !events_.empty()) interrupt_->Set();
          return int32_t{crOK};
        },
        false);
  }
  int32_t ReadAc(TCanEvent& event) override {
    return Call("ReadAc()", [&] {
      // An empty queue gives 0 and leaves the caller's event as it was; otherwise the result is
      // the frame's kind.
      if (events_.empty()) return int32_t{0};
      // A copy, not a reference, since pop_front destroys the queue's element.
      const auto [kind, queued] = events_.front();
      events_.pop_front();
      event = queued;
      return kind;
    });
  }
  int32_t SendData(uint32_t ident, int32_t extended, int32_t count, const uint8_t* data) override {
    std::string bytes;
    // The data is read only for a valid count. A bad count is still logged, without bytes, and
    // refused below.
    if (count >= 0 && count <= kCanMaxData)
      bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
    // Two bytes 01 FF to 12345678h, extended, are logged as "SendData(12345678h, 1, 2, 01 FF)".
    std::string call = Format("SendData(%.8Xh, %d, %d,", ident, extended, count);
    for (char byte : bytes) call += Format(" %.2X", static_cast<uint8_t>(byte));
    return Call(call + ")", [&] {
      // Comes before the count's test, so a bad count on a stopped chip gives crNotInitialized.
      if (!running_) return int32_t{crNotInitialized};
      if (count < 0 || count > kCanMaxData) return int32_t{crParameterError};
      bus_.Deliver(this, ident, extended != 0, bytes);
      return int32_t{crOK};
    });
  }

  // A frame from another sender, with the bus locked.
  void Receive(uint32_t ident, bool extended, const std::string& data) {
    if (!running_) return;
    // Standard and extended frames each have their own code and mask, so the same number can pass
    // as one kind and fail as the other.
    const bool passes = extended ? CanAccepts(ident, extended_code_, extended_mask_)
                                 : CanAccepts(ident, standard_code_, standard_mask_);
    if (!passes) return;
    TCanEvent event;
    event.Ident = ident;
    event.DataLength = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), event.Data.begin());
    events_.emplace_back(extended ? ceExtendedData : ceStandardData, event);
    // A thread woken by this waits in ReadAc for the bus's lock until the whole delivery is over.
    if (interrupt_) interrupt_->Set();
  }

 private:
  static int32_t Ok() { return crOK; }

  static std::string AcceptanceCall(const char* name, uint32_t standard_code,
                                    uint32_t standard_mask, uint32_t extended_code,
                                    uint32_t extended_mask) {
    return Format("%s(%.8Xh, %.8Xh, %.8Xh, %.8Xh)", name, standard_code, standard_mask,
                  extended_code, extended_mask);
  }

  // Logs the call and gives the injected result or that of what the call does; calls other
  // than the board's own need an initialised board.
  template <class Work>
  int32_t Call(const std::string& call, Work work, bool needs_board = true) {
    std::lock_guard guard(bus_.lock_);
    // Logged before any check, so refused and injected calls show up in Calls() too.
    bus_.Log(call);
    // "SetMode(1, 0)" looks for a result under "SetMode", whatever the arguments.
    const std::string name = call.substr(0, call.find('('));
    // Goes before the board check, so a result can be injected on a closed board as well. The work
    // is skipped: crOK injected for InitializeBoard leaves the board closed, and a later StartChip
    // gives crNotInitialized.
    if (const int32_t* result = bus_.Injected(name)) return *result;
    if (needs_board && !open_) return crNotInitialized;
    return work();
  }

  // Frames not yet read are lost; the board stays open, and the filter and the interrupt event are
  // kept.
  int32_t Stop() {
    running_ = false;
    events_.clear();
    return crOK;
  }

  VirtualCanBus& bus_;
  bool open_ = false;
  bool running_ = false;
  uint32_t standard_code_ = 0, standard_mask_ = 0, extended_code_ = 0, extended_mask_ = 0;
  std::deque<std::pair<int32_t, TCanEvent>> events_;
  std::shared_ptr<TCanInterruptEvent> interrupt_;
};

VirtualCanBus::~VirtualCanBus() {
  // The factory holds a bare pointer to this bus and must not be called once the bus is gone.
  if (installed_) SetCanAdapterFactory(nullptr);
}

void VirtualCanBus::InstallFactory() {
  SetCanAdapterFactory([this] { return NewAdapter(); });
  installed_ = true;
}

std::unique_ptr<TCanAdapter> VirtualCanBus::NewAdapter() {
  return std::make_unique<VirtualCanAdapter>(*this);
}

void VirtualCanBus::Transmit(uint32_t ident, const std::string& data) {
  std::lock_guard guard(lock_);
  // No adapter equals nullptr, so none is left out as the sender.
  Deliver(nullptr, ident, true, data);
}

int VirtualCanBus::AddListener(Listener listener) {
  std::lock_guard guard(lock_);
  listeners_[next_listener_] = std::move(listener);
  // Numbers are not given out again after a removal, so an old number cannot remove a newer
  // listener.
  return next_listener_++;
}

// An unknown number does nothing. Listeners run under the same lock, so once this returns the
// removed one is neither running nor called again; a listener calling it would deadlock.
void VirtualCanBus::RemoveListener(int number) {
  std::lock_guard guard(lock_);
  listeners_.erase(number);
}

std::vector<std::string> VirtualCanBus::Calls() const {
  std::lock_guard guard(lock_);
  return calls_;
}

void VirtualCanBus::ClearCalls() {
  std::lock_guard guard(lock_);
  calls_.clear();
}

void VirtualCanBus::KeepCalls(bool keep) {
  std::lock_guard guard(lock_);
  keep_calls_ = keep;
}

void VirtualCanBus::SetResult(const std::string& call, int32_t result) {
  std::lock_guard guard(lock_);
  results_[call] = result;
}

void VirtualCanBus::ClearResults() {
  std::lock_guard guard(lock_);
  results_.clear();
}

void VirtualCanBus::Log(std::string call) {
  if (keep_calls_) calls_.push_back(std::move(call));
}

// The pointer leads into results_ and is good only while the lock is held.
const int32_t* VirtualCanBus::Injected(const std::string& call) const {
  const auto found = results_.find(call);
  return found == results_.end() ? nullptr : &found->second;
}

void VirtualCanBus::Deliver(const VirtualCanAdapter* from, uint32_t ident, bool extended,
                            const std::string& data) {
  for (VirtualCanAdapter* adapter : adapters_) {
    if (adapter != from) adapter->Receive(ident, extended, data);
  }
  // A listener is given no frame kind, so it hears extended frames only.
  if (!extended) return;
  for (const auto& [number, listener] : listeners_) listener(ident, data);
}

}  // namespace tav::sim
