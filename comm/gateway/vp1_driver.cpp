/*
 * Joins a serial port to the protocol object that carries out the exchange. Requests enter through
 * SendFrame and received bytes through the port's OnReceive; both run the protocol under lock_,
 * and it writes back through WriteLine. Replies go into the delivery task, which passes them to
 * DoReceive. Open builds the delivery and the reopener before it opens the port, and Close takes
 * them down after closing it.
 */
#include "comm/gateway/vp1_driver.h"

#include "comm/ports/comm_port.h"
#include "comm/ports/delivery_task.h"
#include "comm/ports/port_reopener.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kPortReadChunk = 255;
}  // namespace

TVp1Driver::TVp1Driver(int32_t port_number, int32_t baud_rate)
    : TPortDriver(1),
      port_number_(port_number),
      baud_rate_(baud_rate),
      reopen_interval_ms_(kPortReopenInterval),
      protocol_([this](const std::string& bytes) { return WriteLine(bytes); },
                [this](const std::string& reply) { delivery_->Put(reply); }) {}

TVp1Driver::~TVp1Driver() { Close(); }

void TVp1Driver::Open(TKxScheduler& scheduler, TThreadManager& thread_manager) {
  if (IsOpen()) return;
  // The receiver may run as soon as the port is open: its state and delivery come first.
  {
    std::lock_guard guard(lock_);
    protocol_.ResetReceiver();
  }
  delivery_ = std::make_unique<TDeliveryTask>(
      scheduler, "Vp1Driver.Open", [this](const std::string& reply) { DoReceive(0, reply); });
  auto port = std::make_unique<TCommPort>();
  port->SetPortName(Format("COM%d", port_number_));
  port->SetBaudRate(baud_rate_);
  port->OnReceive = [this](const std::string& data, uint8_t& bytes_to_read_next, bool&) {
    std::lock_guard guard(lock_);
    for (char byte : data) protocol_.ReceiveByte(static_cast<uint8_t>(byte));
    bytes_to_read_next = kPortReadChunk;
  };
  reopener_ = std::make_unique<TPortReopener>(scheduler, thread_manager, *port,
                                              reopen_interval_ms_, [this] { LineLost(); });
  // A failed opening leaves nothing behind: reopener and delivery are dropped, the port is freed
  // as a local, and the caller gets the exception.
  try {
    port->OpenPort(thread_manager);
  } catch (...) {
    reopener_.reset();
    delivery_.reset();
    throw;
  }
  {
    std::lock_guard guard(lock_);
    port_ = std::move(port);
  }
  TPortDriver::Open(scheduler, thread_manager);
}

void TVp1Driver::Close() {
  if (!IsOpen()) return;
  try {
    // Called without lock_, because OnReceive takes that lock on the port thread; a close that
    // waited for the thread while holding it would never return.
    port_->ClosePort();
  } catch (const Exception& e) {
    DebugWarning(e.Message());  // a line that is gone cannot take its old settings back
  }
  reopener_.reset();  // once the port thread cannot report the line any more
  {
    std::lock_guard guard(lock_);
    port_.reset();
  }
  delivery_.reset();
  TPortDriver::Close();
}

uint8_t TVp1Driver::SendFrame(int32_t /*channel*/, const std::string& telegram) {
  std::lock_guard guard(lock_);
  return protocol_.Request(telegram) ? prOK : prSendFailed;
}

// Takes no lock itself: the protocol calls it while SendFrame or OnReceive already holds lock_,
// and a std::mutex must not be locked twice by one thread.
bool TVp1Driver::WriteLine(const std::string& bytes) {
  if (!port_) return false;
  try {
    port_->Send(bytes);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tav
