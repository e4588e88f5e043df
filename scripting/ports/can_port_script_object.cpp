#include "scripting/ports/can_port_script_object.h"

#include <algorithm>
#include <array>
#include <string>

#include "comm/can/can_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/ports/wait_response.h"

namespace tav {

namespace {

using TObject = TCANPortScriptObject;

constexpr std::array<TScriptMethod<TObject>, 7> kMethods = {{
    {"Open", &TObject::Open},
    {"Close", &TObject::Close},
    {"SendData", &TObject::SendData},
    {"WaitResponse", &TObject::WaitResponse},
    {"GetExpired", &TObject::GetExpired},
    {"GetIdent", &TObject::GetIdent},
    {"GetDataStr", &TObject::GetDataStr},
}};

constexpr int64_t kMaxFrameData = 8;

}  // namespace

TCANPortScriptObject::TCANPortScriptObject(const TScriptSystemSource& system)
    : driver_(RequireScriptSystem(system).CANManager().CreateComDriver()) {
  driver_->OnReceive = [this](TCANComDrv&) { wait_.Complete(); };
}

std::span<const TScriptMethod<TObject>> TCANPortScriptObject::Methods() { return kMethods; }

void TCANPortScriptObject::Open(TContextInterfaceImplementation& context) {
  context.PushBoolean(driver_->Open());
}

void TCANPortScriptObject::Close(TContextInterfaceImplementation&) { driver_->Close(); }

void TCANPortScriptObject::SendData(TContextInterfaceImplementation& context) {
  const std::string data = context.PopString();
  const int64_t count = context.PopInteger();
  const auto ident = static_cast<uint32_t>(context.PopInteger());
  if (count < 0 || count > std::min<int64_t>(kMaxFrameData, static_cast<int64_t>(data.size()))) {
    throw Exception(
        Format("CANComPort.SendData: count %lld out of range", static_cast<long long>(count)));
  }
  driver_->SendData(ident, static_cast<int32_t>(count), data);
}

void TCANPortScriptObject::WaitResponse(TContextInterfaceImplementation& context) {
  tav::WaitResponse(wait_, context);
}

void TCANPortScriptObject::GetExpired(TContextInterfaceImplementation& context) {
  context.PushBoolean(wait_.Expired());
}

void TCANPortScriptObject::GetIdent(TContextInterfaceImplementation& context) {
  context.PushInteger(driver_->LastIdent());
}

void TCANPortScriptObject::GetDataStr(TContextInterfaceImplementation& context) {
  context.PushString(driver_->Response());
}

}  // namespace tav
