#pragma once

#include <memory>
#include <span>

#include "comm/can/can_com_drv.h"
#include "scripting/native/script_class_of.h"
#include "scripting/native/script_wait.h"

namespace tav {

// The native object of "CANComPort": single CAN frames through a CAN driver of its own, made by
// the program's CAN manager, beside the Vesk protocol.
class TCANPortScriptObject {
 public:
  // Raises when the program has no CAN adapter back end.
  explicit TCANPortScriptObject(const TScriptSystemSource& system);
  TCANPortScriptObject(const TCANPortScriptObject&) = delete;
  TCANPortScriptObject& operator=(const TCANPortScriptObject&) = delete;

  static std::span<const TScriptMethod<TCANPortScriptObject>> Methods();

  void Open(TContextInterfaceImplementation& context);  // pushes whether the board started
  void Close(TContextInterfaceImplementation& context);
  // Identifier, count, data: one extended frame of the first count bytes (0 to 8, and no more
  // than the data holds, else "CANComPort.SendData: count %d out of range" and nothing sent).
  void SendData(TContextInterfaceImplementation& context);
  void WaitResponse(TContextInterfaceImplementation& context);
  void GetExpired(TContextInterfaceImplementation& context);
  // Of the last data frame received.
  void GetIdent(TContextInterfaceImplementation& context);
  void GetDataStr(TContextInterfaceImplementation& context);

  const TCANComDrv& Driver() const { return *driver_; }

 private:
  TScriptWait wait_;
  std::unique_ptr<TCANComDrv> driver_;  // last: it goes first, with its receive thread's calls
};

using TCANPortScriptClass = TScriptClassOf<TCANPortScriptObject>;

}  // namespace tav
