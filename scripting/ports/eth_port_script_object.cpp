#include "scripting/ports/eth_port_script_object.h"

#include <array>
#include <string>

#include "script/native/context_interface_implementation.h"
#include "scripting/ports/wait_response.h"

namespace tav {

namespace {

using TObject = TETHPortScriptObject;

constexpr std::array<TScriptMethod<TObject>, 7> kMethods = {{
    {"Open", &TObject::Open},
    {"Close", &TObject::Close},
    {"SendData", &TObject::SendData},
    {"WaitResponse", &TObject::WaitResponse},
    {"GetExpired", &TObject::GetExpired},
    {"GetIdent", &TObject::GetIdent},
    {"GetDataStr", &TObject::GetDataStr},
}};

}  // namespace

TETHPortScriptObject::TETHPortScriptObject(const TScriptSystemSource& system)
    : driver_(std::make_unique<TETHDriver>(RequireScriptSystem(system).EthDrivePort())) {
  driver_->OnReceive = [this](TETHDriver&) { wait_.Complete(); };
}

std::span<const TScriptMethod<TObject>> TETHPortScriptObject::Methods() { return kMethods; }

void TETHPortScriptObject::Open(TContextInterfaceImplementation&) { driver_->Open(); }

void TETHPortScriptObject::Close(TContextInterfaceImplementation&) {
  for (const uint32_t address : claimed_)
    driver_->SetChannel(static_cast<int32_t>(address), nullptr);
  claimed_.clear();
  driver_->Close();
}

void TETHPortScriptObject::SendData(TContextInterfaceImplementation& context) {
  const std::string data = context.PopString();
  context.PopInteger();  // the count: a datagram carries the whole data
  const auto address = static_cast<uint32_t>(context.PopInteger());
  // Used alone, the driver hands a claimed address's datagrams to OnReceive, not to a handler.
  const TPortReceiveHandler unused = [](uint8_t, const std::string&) {};
  if (driver_->SetChannel(static_cast<int32_t>(address), unused) == prOK)
    claimed_.push_back(address);
  driver_->Send(static_cast<int32_t>(address), data);
}

void TETHPortScriptObject::WaitResponse(TContextInterfaceImplementation& context) {
  tav::WaitResponse(wait_, context);
}

void TETHPortScriptObject::GetExpired(TContextInterfaceImplementation& context) {
  context.PushBoolean(wait_.Expired());
}

void TETHPortScriptObject::GetIdent(TContextInterfaceImplementation& context) {
  context.PushInteger(driver_->LastAddress());
}

void TETHPortScriptObject::GetDataStr(TContextInterfaceImplementation& context) {
  context.PushString(driver_->LastDatagram());
}

}  // namespace tav
