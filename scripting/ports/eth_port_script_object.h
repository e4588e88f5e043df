#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/eth/eth_driver.h"
#include "scripting/ports/frame_port_script_object.h"

namespace tav {

// The native object of "ETHComPort": UDP datagrams to and from drives through an Ethernet
// driver of its own, opened alone, to the drives' UDP port. "SendData" (address as a 32-bit
// number, count not used, data) sends one datagram of at most 255 bytes and claims the address
// on the driver, so that its answers end "WaitResponse"; "GetIdent" gives the address claimed
// last; "Close" lets go of the addresses claimed, which would keep the driver open.
class TETHPortScriptObject final : public TFramePortScriptObject {
 public:
  explicit TETHPortScriptObject(const TScriptSystemSource& system);

  void Open(TContextInterfaceImplementation& context) override;
  void Close(TContextInterfaceImplementation& context) override;
  void SendData(TContextInterfaceImplementation& context) override;

  const TETHDriver& Driver() const { return *driver_; }

 private:
  uint64_t ReceivedCount() const override { return driver_->ReceivedCount(); }
  int64_t LastIdent() const override { return driver_->LastAddress(); }
  std::string LastData() const override { return driver_->LastDatagram(); }

  std::vector<uint32_t> claimed_;
  std::unique_ptr<TETHDriver> driver_;  // goes before the wait, with its listener's calls
};

using TETHPortScriptClass = TScriptClassOf<TETHPortScriptObject>;

}  // namespace tav
