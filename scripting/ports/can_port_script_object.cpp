/*
 * Gives scripts single CAN frames through a driver taken from the device side at creation, which
 * therefore raises while that side is not built. The driver's receive callback passes each arrival
 * on to Received of the base class.
 */
#include "scripting/ports/can_port_script_object.h"

#include <algorithm>

#include "comm/can/can_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"

namespace tav {

namespace {
constexpr int64_t kMaxFrameData = 8;
}  // namespace

TCANPortScriptObject::TCANPortScriptObject(const TScriptSystemSource& system)
    : driver_(RequireScriptSystem(system).CANManager().CreateComDriver()) {
  driver_->OnReceive = [this](TCANComDrv&) { Received(); };
}

void TCANPortScriptObject::Open(TContextInterfaceImplementation& context) {
  context.PushBoolean(driver_->Open());
}

void TCANPortScriptObject::Close(TContextInterfaceImplementation&) { driver_->Close(); }

void TCANPortScriptObject::SendData(TContextInterfaceImplementation& context) {
  const std::string data = context.PopString();
  const int64_t count = context.PopInteger();
  const auto ident = static_cast<uint32_t>(context.PopInteger());
  // The smaller limit decides: count 4 with 3 bytes of data raises, and so does count 9 with 20
  // bytes.
  if (count < 0 || count > std::min<int64_t>(kMaxFrameData, static_cast<int64_t>(data.size()))) {
    throw Exception(
        Format("CANComPort.SendData: count %lld out of range", static_cast<long long>(count)));
  }
  driver_->SendData(ident, static_cast<int32_t>(count), data);
}

}  // namespace tav
