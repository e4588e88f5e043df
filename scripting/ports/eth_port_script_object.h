#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "comm/eth/eth_driver.h"
#include "scripting/native/script_class_of.h"
#include "scripting/native/script_wait.h"

namespace tav {

// The native object of "ETHComPort": UDP datagrams to and from drives through an Ethernet
// driver of its own, opened alone, to the drives' UDP port.
// Sending to an address claims it on the driver, so that its answers end "WaitResponse".
class TETHPortScriptObject {
 public:
  explicit TETHPortScriptObject(const TScriptSystemSource& system);
  TETHPortScriptObject(const TETHPortScriptObject&) = delete;
  TETHPortScriptObject& operator=(const TETHPortScriptObject&) = delete;

  static std::span<const TScriptMethod<TETHPortScriptObject>> Methods();

  void Open(TContextInterfaceImplementation& context);
  // Lets go of the addresses claimed, which would keep the driver open.
  void Close(TContextInterfaceImplementation& context);
  // Address (IPv4 as a number), count (not used), data: one datagram of at most 255 bytes.
  void SendData(TContextInterfaceImplementation& context);
  void WaitResponse(TContextInterfaceImplementation& context);
  void GetExpired(TContextInterfaceImplementation& context);
  // The address last claimed.
  void GetIdent(TContextInterfaceImplementation& context);
  // The last datagram received from a claimed address.
  void GetDataStr(TContextInterfaceImplementation& context);

  const TETHDriver& Driver() const { return *driver_; }

 private:
  std::vector<uint32_t> claimed_;
  TScriptWait wait_;
  std::unique_ptr<TETHDriver> driver_;  // last: it goes first, with its listener's calls
};

using TETHPortScriptClass = TScriptClassOf<TETHPortScriptObject>;

}  // namespace tav
