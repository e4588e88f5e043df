#include "scripting/ports/eth_port_script_object.h"

#include "script/native/context_interface_implementation.h"

namespace tav {

TETHPortScriptObject::TETHPortScriptObject(const TScriptSystemSource& system)
    : driver_(std::make_unique<TETHDriver>(RequireScriptSystem(system).EthDrivePort())) {
  driver_->OnReceive = [this](TETHDriver&) { Received(); };
}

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

}  // namespace tav
