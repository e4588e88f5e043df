/*
 * Moves telegrams between the port's channels and the bus. Outgoing telegrams are cut into frames
 * on the caller's thread; incoming frames are read on the port thread, checked, put together by
 * the sending node's receiver and delivered from there. The port's lock guards the receivers
 * against release while a frame is being collected. Opening starts the board before the port
 * thread is attached, and closing detaches that thread before the board goes. Report lines and
 * change notices are passed on to the message loop's thread.
 */
#include "comm/can/can_driver.h"

#include <algorithm>

#include "comm/can/can_bit_rates.h"
#include "comm/can/can_frame_layout.h"
#include "runtime/debug/debug_history.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/message_loop.h"
#include "runtime/text/format.h"
#include "script/composites/sl_named_collection.h"
#include "script/values/sl_longint.h"

namespace tav {

namespace {

// With code 0 this mask compares all 11 bits of a standard identifier, so of the standard frames
// just those with identifier 0 pass the filter.
constexpr uint32_t kStandardMask = 0x7FF;
// The identifiers of telegrams: bit 28 set, bits 27 to 25 clear.
constexpr uint32_t kTelegramBits = 0x1E000000;
constexpr auto kInterfaceCount = static_cast<int32_t>(kCanInterfaceNames.size());
constexpr auto kBitRateCount = static_cast<int32_t>(kCanBitRates.size());

// The integer under the key when it lies in [low, high].
bool ReadSetting(const TSLNamedCollection& settings, const char* key, int32_t low, int32_t high,
                 int32_t& value) {
  if (!settings.Exists(key)) return false;
  const TSLObject* object = settings.GetObjWithName(key);
  if (!Is<TSLLongint>(object)) return false;
  const int64_t read = static_cast<const TSLLongint*>(object)->Value();
  // Compared as 64 bits before narrowing: 4294967296 cast first would become 0 and pass as a valid
  // selection. On failure value stays untouched.
  if (read < low || read > high) return false;
  value = static_cast<int32_t>(read);
  return true;
}

bool InRange(int32_t value, int32_t count) { return value >= 0 && value < count; }

}  // namespace

TCANDriver::TCANDriver() : TPortDriver(kCanNodeCount), baud_rate_selection_(kCanDefaultBitRate) {
  SetTypeName("CAN");
  port_.OnEvent = [this] { ReadFrames(); };
}

TCANDriver::~TCANDriver() {
  // Channels go first, because Close leaves the port open while open_channel_count_ is above 0.
  for (int32_t node = 0; node < kCanNodeCount; ++node) SetChannel(node, nullptr);
  Close();
}

void TCANDriver::LoadSettings(const TSLNamedCollection& settings) {
  int32_t value;
  if (ReadSetting(settings, "InterfaceSelection", 0, kInterfaceCount - 1, value)) {
    interface_selection_ = value;
  }
  if (ReadSetting(settings, "BaudRateSelection", 0, kBitRateCount - 1, value)) {
    baud_rate_selection_ = value;
  }
  if (ReadSetting(settings, "VeskMasterMACID", 0, kCanNodeCount - 1, value)) master_node_ = value;
}

void TCANDriver::SetInterfaceSelection(int32_t index) {
  if (InRange(index, kInterfaceCount)) interface_selection_ = index;
}

void TCANDriver::SetBaudRateSelection(int32_t index) {
  if (InRange(index, kBitRateCount)) baud_rate_selection_ = index;
}

void TCANDriver::SetMasterNode(int32_t node) {
  if (InRange(node, kCanNodeCount)) master_node_ = node;
}

void TCANDriver::Open(TKxScheduler& scheduler, TThreadManager& thread_manager) {
  if (IsOpen()) return;
  if (!adapter_) adapter_ = NewCanAdapter();
  if (!adapter_) {
    throw Exception(Format("CAN: adapter '%s' not available",
                           kCanInterfaceNames[static_cast<size_t>(interface_selection_.load())]));
  }
  // The result is not looked at: a failed start leaves offline_ set and the opening goes on.
  InitBoard();
  NotifySettingsChanged();
  try {
    port_.Attach(thread_manager);
  } catch (...) {
    // The board may already run here, so it is closed before the exception leaves. The base class
    // is not opened yet, so IsOpen() stays false and Open can be tried again.
    GoOffline();
    throw;
  }
  // Set after attaching, so that the event already has its client when the adapter first signals
  // it.
  adapter_->SetInterruptEvent(port_.GetEventHandle());
  TPortDriver::Open(scheduler, thread_manager);
}

void TCANDriver::Close() {
  if (IsOpen() && open_channel_count_ == 0) {
    // Detach returns once ReadFrames will not run again, so the board is not closed in the middle
    // of a read.
    port_.Detach();
    GoOffline();
    TPortDriver::Close();
  }
  NotifySettingsChanged();
}

uint8_t TCANDriver::SetChannel(int32_t channel, TPortReceiveHandler on_receive) {
  if (on_receive) {
    if (!IsOpen()) return prPortNotOpen;
    // The base class decides on the claim first; if it refuses, no receiver is made and the count
    // stays as it is.
    const uint8_t result = TPortDriver::SetChannel(channel, std::move(on_receive));
    if (result != prOK) return result;
    auto receiver = std::make_unique<TCANSlave>(static_cast<uint8_t>(channel), *this, *Scheduler());
    {
      std::lock_guard guard(port_.Lock());
      receivers_[static_cast<size_t>(channel)] = std::move(receiver);
    }
    ++open_channel_count_;
    return prOK;
  }
  if (!InRange(channel, kCanNodeCount)) return prChannelOutOfRange;
  // Releasing a channel that is not claimed succeeds and does not lower the count, which lets the
  // destructor go through all nodes.
  if (!receivers_[static_cast<size_t>(channel)]) return prOK;
  TPortDriver::SetChannel(channel, nullptr);
  std::unique_ptr<TCANSlave> receiver;
  {
    // The port thread may be filling the receiver's buffer.
    std::lock_guard guard(port_.Lock());
    // Once the pointer is moved out, Collect finds null and ignores the node's frames. The
    // receiver itself is destroyed after the lock is released.
    receiver = std::move(receivers_[static_cast<size_t>(channel)]);
  }
  receiver.reset();
  open_channel_count_ = std::max(open_channel_count_ - 1, 0);
  return prOK;
}

bool TCANDriver::InitBoard() {
  offline_ = true;
  // Fixed for the whole run: the filter, outgoing identifiers and the receiver check must agree on
  // one master node, even if the selection changes meanwhile.
  master_in_use_ = static_cast<uint8_t>(master_node_.load());
  const TCanBitRate& rate = kCanBitRates[static_cast<size_t>(baud_rate_selection_.load())];
  // For master node 255 the code is 0x10001FE0. The mask leaves out the sender bits and the count
  // of following frames, so frames from every node to the master pass.
  const uint32_t code = CanReceiverCode(master_in_use_);
  // Kept apart from the other steps: when this one fails, CloseBoard is not called, whereas a
  // later failure closes the board again.
  if (!StartStep(ssBoardInitialization, adapter_->InitializeBoard(kCanBoardNumber))) return false;
  // Each && evaluates its adapter call just when the step before succeeded, so the first failure
  // is the last step reported.
  const bool started =
      StartStep(ssResetBoard, adapter_->ResetBoard()) &&
      StartStep(ssResetChip, adapter_->ResetChip()) &&
      StartStep(ssChipInitialization,
                adapter_->InitializeChip(rate.Prescaler, rate.JumpWidth, rate.Segment1,
                                         rate.Segment2, rate.Sampling)) &&
      StartStep(ssSetOutputControl, adapter_->SetOutputControl(kCanOutputControl)) &&
      StartStep(ssSetAcceptance, adapter_->SetAcceptance(0, kStandardMask, code, kCanReceiverMask),
                CanAcceptanceText(code, kCanReceiverMask)) &&
      StartStep(ssEnableFifo, adapter_->EnableFifo()) &&
      StartStep(ssStartChip, adapter_->StartChip());
  if (!started) {
    CloseBoard();
    return false;
  }
  offline_ = false;
  return true;
}

bool TCANDriver::StartStep(TCanStartStep step, int32_t result, const std::string& ok_text) {
  Report(result == crOK && !ok_text.empty() ? ok_text : CanStepText(step, result));
  return result == crOK;
}

bool TCANDriver::SendData(uint32_t ident, const uint8_t* data, int32_t count, int32_t shown) {
  const bool ok = adapter_ && adapter_->SendData(ident, 1, count, data) == crOK;
  // The text is built just when a memo is attached; the result does not depend on it.
  if (has_memo_) Report(CanSendText(ident, data, count, ok, shown));
  return ok;
}

void TCANDriver::CloseBoard() {
  if (!adapter_) return;
  Report(adapter_->CloseBoard() == crOK ? "Close board ok" : "Close board failed");
}

void TCANDriver::GoOffline() {
  CloseBoard();
  offline_ = true;
}

uint8_t TCANDriver::SendFrame(int32_t channel, const std::string& telegram) {
  if (telegram.empty()) return prSendFailed;  // a telegram has at least its command code
  const auto* bytes = reinterpret_cast<const uint8_t*>(telegram.data());
  // Done before the first frame goes out, because ReadFrames asks the same mask whether a secret
  // answer is pending.
  const size_t secret_from = masks_[static_cast<uint8_t>(channel)].Request(telegram);
  // A telegram of 20 bytes gives 19 / 8 + 1 = 3 frames of 8, 8 and 4 bytes, whose counts of
  // following frames are 2, 1 and 0. An empty telegram must not get here, as size() - 1 would wrap
  // round.
  const size_t frames = (telegram.size() - 1) / kCanMaxData + 1;
  for (size_t k = 0; k < frames; ++k) {
    const size_t at = k * kCanMaxData;
    const auto count = static_cast<int32_t>(std::min<size_t>(kCanMaxData, telegram.size() - at));
    const uint32_t ident = CanTelegramIdent(master_in_use_, static_cast<uint8_t>(channel),
                                            static_cast<uint8_t>(frames - 1 - k));
    // Turns the telegram's masking position into one for this frame: with secret_from 10, the
    // three frames show 8, 2 and 0 bytes. The comparison keeps the unsigned subtraction from
    // wrapping.
    const size_t shown = secret_from > at ? std::min<size_t>(secret_from - at, kCanMaxData) : 0;
    // A failed frame ends the telegram; frames already sent are not taken back.
    if (!SendData(ident, bytes + at, count, static_cast<int32_t>(shown))) return prSendFailed;
  }
  if (DebugModeOn()) {
    DebugInfo("TCANDriver.Send: Data: " + MaskedHex(telegram, secret_from) +
              " Time: " + GetTimeStampText());
  }
  return prOK;
}

void TCANDriver::ReadFrames() {
  TCanEvent event;
  while (true) {
    const int32_t result = adapter_->ReadAc(event);
    if (has_memo_) {
      // A frame of a password's answer shows no data.
      const bool secret =
          result == ceExtendedData && masks_[CanSender(event.Ident)].AnswerPending();
      // The line is made before Collect passes a completed answer to the mask's Reply. The result
      // that ends the loop is reported too if it has a text, such as -99.
      const std::string text = CanEventText(result, event, secret ? 0 : kCanMaxData);
      if (!text.empty()) Report(text);
    }
    if (result <= 0) return;
    if (result == ceExtendedData) Collect(event);
  }
}

void TCANDriver::Collect(const TCanEvent& event) {
  // Identifier 0x10007FE1 passes for master node 255 and means node 3 with one more frame to
  // follow. Other extended frames are left alone without a report.
  if ((event.Ident & kTelegramBits) != kCanTelegramBase) return;
  if (CanReceiver(event.Ident) != master_in_use_) return;
  const uint8_t node = CanSender(event.Ident);
  // The plain pointer stays valid for this call because the port's lock is held, and SetChannel
  // removes receivers under the same lock.
  TCANSlave* receiver = receivers_[node].get();
  if (!receiver) return;
  const size_t length = std::min<size_t>(event.DataLength, kCanMaxData);
  const TCanCollector::TOutcome outcome =
      receiver->Collector().Take(CanFollowing(event.Ident), event.Data.data(), length);
  if (outcome.GaveUp) {
    Report(Format("%s Vesk Frame dropped: Node: %d, Length: %zu",
                  outcome.TooLong ? "Too long" : "Incomplete", node, outcome.Dropped));
  }
  if (!outcome.Complete) return;
  const std::string& telegram = receiver->Collector().Telegram();
  masks_[node].Reply(telegram);
  receiver->Deliver(telegram);
  Report(Format("Complete Vesk Frame received: Length: %zu", telegram.size()));
}

void TCANDriver::Report(const std::string& text) {
  if (!has_memo_) return;
  // add_line is tested again on the loop's thread, since the memo may have been detached after
  // has_memo_ was read.
  RunOnLoop([line = "CAN: " + text](TView& view) {
    if (view.add_line) view.add_line(line);
  });
}

void TCANDriver::NotifySettingsChanged() {
  RunOnLoop([](TView& view) {
    if (view.on_settings_changed) view.on_settings_changed();
  });
}

void TCANDriver::SetReportMemo(std::function<void(const std::string& line)> add_line) {
  // Read before the move, which leaves add_line in an unspecified state. Other threads look at
  // this flag instead of view_.
  has_memo_ = static_cast<bool>(add_line);
  view_->add_line = std::move(add_line);
}

void TCANDriver::SetOnSettingsChanged(std::function<void()> handler) {
  view_->on_settings_changed = std::move(handler);
}

// Work for the window runs on the loop's thread; it finds nothing to do when the window or the
// driver went meanwhile.
void TCANDriver::RunOnLoop(std::function<void(TView&)> work) const {
  // Captures a weak pointer and not the driver, so queued work does not keep the view alive; the
  // locked pointer holds it for the length of one call.
  RunOnLoopThread([view = std::weak_ptr<TView>(view_), work = std::move(work)] {
    if (const std::shared_ptr<TView> alive = view.lock()) work(*alive);
  });
}

}  // namespace tav
