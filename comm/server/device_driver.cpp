/*
 * Connects one channel of a port driver to the tasks that use the drive behind it. A task locks
 * the device, assigns its reply queue with the code it expects back, sends, then releases the
 * service and unlocks. Telegrams return through the callback registered in the constructor, and
 * DoReceive sorts them by their first byte. The service has to be assigned before sending, or the
 * reply would be handled as unsolicited.
 */
#include "comm/server/device_driver.h"

#include "comm/ports/port_driver.h"
#include "comm/server/vesk_result.h"
#include "runtime/objects/class_name.h"
#include "runtime/debug/debug_history.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

namespace {
// Added to a telegram's first byte, these bases keep the directions apart: 256 to 511 going out,
// 512 to 767 coming in. A first byte of 0x12 is traced as 274 or 530.
constexpr uint16_t kTraceOut = 256;
constexpr uint16_t kTraceIn = 512;
}  // namespace

TDeviceDriver::TDeviceDriver(TPortDriver& port_driver, TKxQueue& server_queue, int32_t channel)
    : channel_(channel), server_queue_(server_queue) {
  // The callback holds this, so the channel must be given up before the entry is gone; the
  // destructor does so.
  const uint8_t claim = port_driver.SetChannel(
      channel, [this](uint8_t, const std::string& telegram) { DoReceive(telegram); });
  if (claim == prOK) port_driver_ = &port_driver;
}

TDeviceDriver::~TDeviceDriver() {
  // An entry whose claim failed never held the channel, so it must neither release it nor close
  // the port driver.
  if (!port_driver_) return;
  port_driver_->SetChannel(channel_, nullptr);
  port_driver_->Close();
}

void TDeviceDriver::Lock(TKxTask& task, int32_t timeout_ms) {
  task.WaitFor(ownership_, timeout_ms);
}

uint8_t TDeviceDriver::Unlock(TKxTask& task) {
  if (!ownership_.IsOwner(task)) return vrNotOwner;
  ownership_.Release(task);
  return prOK;
}

void TDeviceDriver::AssignCurrentService(TKxQueue& reply_queue, uint8_t code) {
  // A service is assigned while current_code_ is 0 to 255. The wider signed type lets -1 mean
  // none, so that code 0 remains usable.
  if (current_code_ >= 0) {
    throw Exception(Format("%s.AssignCurrentService: current service is already assigned",
                           ClassNameOf(typeid(*this))));
  }
  current_code_ = code;
  reply_queue_ = &reply_queue;
}

void TDeviceDriver::ReleaseCurrentService(const TKxQueue& reply_queue) {
  // With no service assigned reply_queue_ is null and matches no queue, so a second release raises
  // too.
  if (&reply_queue != reply_queue_) {
    throw Exception(Format("%s.ReleaseCurrentService: wrong current service queue",
                           ClassNameOf(typeid(*this))));
  }
  current_code_ = -1;
  reply_queue_ = nullptr;
}

uint8_t TDeviceDriver::Send(TKxTask& task, const std::string& telegram) {
  if (!port_driver_) return vrNoPort;
  if (!ownership_.IsOwner(task)) return vrNotOwner;
  // The telegram is traced whatever the result, so one the port driver refused shows up as well.
  const uint8_t result = port_driver_->Send(channel_, telegram);
  Trace(kTraceOut, "OUT", telegram, mask_.Request(telegram));
  return result;
}

void TDeviceDriver::LineLost(uint64_t loss) {
  // Recorded even with no request in flight, so that a request taken earlier but not yet sent can
  // find out: after LineLost(5), LostSince(4) is true and LostSince(5) is false.
  lost_at_ = loss;
  if (!reply_queue_) return;
  TKxMessage* message = KxGetMessage();
  message->SetType(kLineLostReply);
  reply_queue_->PutMessage(message);
}

void TDeviceDriver::SetUnsolicitedAddress(uint16_t node, uint8_t domain, uint8_t message_type) {
  unsolicited_node_ = node;
  unsolicited_domain_ = domain;
  unsolicited_type_ = message_type;
  forward_unsolicited_ = true;
}

void TDeviceDriver::DoReceive(const std::string& telegram) {
  if (telegram.empty()) return;
  const uint8_t code = static_cast<uint8_t>(telegram[0]);
  if (code == current_code_ && reply_queue_) {
    TKxMessage* message = KxGetMessage();
    message->SetType(kDriveReply);  // a message of the pool keeps the type of its last use
    message->SetText(telegram);
    reply_queue_->PutMessage(message);
  } else if (forward_unsolicited_) {
    TKxMessage* message = KxGetMessage();
    message->SetReceiver(unsolicited_node_, unsolicited_domain_, unsolicited_type_);
    message->SetText(telegram);
    try {
      server_queue_.SendMessage(message);
    } catch (const Exception& e) {
      DebugWarning(e.Message());  // the opener is gone; the drive's telegram goes nowhere
    }
  }
  Trace(kTraceIn, "IN", telegram, mask_.Reply(telegram));
}

void TDeviceDriver::Trace(uint16_t code_base, const char* direction,
                          const std::string& telegram, size_t secret_from) const {
  if (!on_trace_) return;
  on_trace_(static_cast<uint16_t>(code_base + static_cast<uint8_t>(telegram[0])),
            Format("(%s) - %s %s: %s", GetTimeStampText(), port_driver_->PortName(), direction,
                   MaskedHex(telegram, secret_from)));
}

}  // namespace tav
