/*
 * Runs one adapter handle for scripts. Opening ties the port to a thread and then starts the
 * board; sending calls the adapter on the caller's thread, while an adapter event makes the port
 * thread read the waiting frames. Both sides leave their results in fields guarded by lock_, which
 * the getters copy out.
 */
#include "comm/can/can_com_drv.h"

#include <algorithm>
#include <initializer_list>

#include "comm/can/can_bit_rates.h"
#include "comm/can/can_report_texts.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

TThreadManager& Required(TThreadManager* thread_manager) {
  // Checked before the reference member is bound, as a null pointer must not be dereferenced for
  // it.
  if (!thread_manager) throw Exception("Internal Error: ThreadManager not assigned");
  return *thread_manager;
}

}  // namespace

TCANComDrv::TCANComDrv(TThreadManager* thread_manager)
    : thread_manager_(Required(thread_manager)), adapter_(NewCanAdapter()) {
  if (!adapter_) {
    throw Exception(Format("CAN: adapter '%s' not available", kCanInterfaceNames[0]));
  }
  port_.OnEvent = [this] { ReadFrames(); };
}

// port_ is declared first and so destroyed last; without this call an event could still run
// ReadFrames after adapter_ and lock_ are gone.
TCANComDrv::~TCANComDrv() { port_.Detach(); }

bool TCANComDrv::Open() {
  port_.Attach(thread_manager_);
  return InitBoard();
}

bool TCANComDrv::InitBoard() {
  const TCanBitRate& rate = kCanBitRates[kCanDefaultBitRate];
  TCanAdapter& a = *adapter_;
  // The steps are kept as functions rather than results, so a failing step keeps the later ones
  // from running at all. The interrupt event is handed over last, once the chip runs.
  const std::initializer_list<std::function<int32_t()>> steps = {
      [&] { return a.InitializeBoard(kCanBoardNumber); },
      [&] { return a.ResetBoard(); },
      [&] { return a.ResetChip(); },
      [&] {
        return a.InitializeChip(rate.Prescaler, rate.JumpWidth, rate.Segment1, rate.Segment2,
                                rate.Sampling);
      },
      [&] {
        return a.InitializeChip2(rate.Prescaler, rate.JumpWidth, rate.Segment1, rate.Segment2,
                                 rate.Sampling);
      },
      [&] { return a.SetMode(0, 0); },
      [&] { return a.SetMode2(0, 0); },
      [&] { return a.SetOutputControl(kCanOutputControl); },
      [&] { return a.SetOutputControl2(kCanOutputControl); },
      [&] { return a.SetAcceptance(0, 0, 0, 0); },
      [&] { return a.SetAcceptance2(0, 0, 0, 0); },
      [&] { return a.EnableFifo(); },
      [&] { return a.StartChip(); },
      [&] { return a.SetInterruptEvent(port_.GetEventHandle()); },
  };
  for (const auto& step : steps) {
    const int32_t result = step();
    std::lock_guard guard(lock_);
    last_result_ = result;
    if (result != crOK) return false;
  }
  return true;
}

int32_t TCANComDrv::SendData(uint32_t ident, int32_t count, const std::string& data) {
  // A negative count must be refused before the cast to size_t, which would turn it into a huge
  // number. A refused call leaves last_result_ as it was.
  if (count < 0 || count > kCanMaxData || static_cast<size_t>(count) > data.size() ||
      ident > kCanExtendedIdentMax) {
    return 0;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  const int32_t result = adapter_->SendData(ident, 1, count, bytes);
  {
    std::lock_guard guard(lock_);
    last_result_ = result;
  }
  DebugInfo(CanSendText(ident, bytes, count, result == crOK));
  return result == crOK ? 1 : 0;
}

void TCANComDrv::Close() {
  adapter_->CloseBoard();
  port_.Detach();
}

int32_t TCANComDrv::LastResult() const {
  std::lock_guard guard(lock_);
  return last_result_;
}

std::string TCANComDrv::Response() const {
  std::lock_guard guard(lock_);
  return response_;
}

uint32_t TCANComDrv::LastIdent() const {
  std::lock_guard guard(lock_);
  return last_ident_;
}

uint64_t TCANComDrv::ReceivedCount() const {
  std::lock_guard guard(lock_);
  return received_count_;
}

void TCANComDrv::ReadFrames() {
  bool received = false;
  std::string response;
  {
    std::lock_guard guard(lock_);
    TCanEvent event;
    int32_t result;
    // Three data frames read in one run raise the count by 3, but only the last one's bytes stay
    // in response_ and OnReceive runs once. Other events are skipped without ending the loop.
    while ((result = adapter_->ReadAc(event)) > 0) {
      if (result != ceStandardData && result != ceExtendedData) continue;
      last_ident_ = event.Ident;
      response_.assign(reinterpret_cast<const char*>(event.Data.data()),
                       std::min<size_t>(event.DataLength, kCanMaxData));
      ++received_count_;
      received = true;
    }
    response = response_;
  }
  DebugInfo("RESPONSE:" + response);
  // Runs with lock_ released: a handler calling Response() or LastIdent() takes that same mutex,
  // which one thread cannot lock twice.
  if (received && OnReceive) OnReceive(*this);
}

}  // namespace tav
