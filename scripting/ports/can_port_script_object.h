#pragma once

#include <memory>
#include <string>

#include "comm/can/can_com_drv.h"
#include "scripting/ports/frame_port_script_object.h"

namespace tav {

// The native object of "CANComPort": single CAN frames through a CAN driver of its own, made by
// the program's CAN manager, beside the Vesk protocol. "Open" pushes whether the board started;
// "SendData" (identifier, count, data) sends one extended frame of the first count bytes, 0 to 8
// and no more than the data holds (else "CANComPort.SendData: count %d out of range" and
// nothing is sent).
class TCANPortScriptObject final : public TFramePortScriptObject {
 public:
  // Raises when the program has no CAN adapter back end.
  explicit TCANPortScriptObject(const TScriptSystemSource& system);

  void Open(TContextInterfaceImplementation& context) override;
  void Close(TContextInterfaceImplementation& context) override;
  void SendData(TContextInterfaceImplementation& context) override;

  const TCANComDrv& Driver() const { return *driver_; }

 private:
  uint64_t ReceivedCount() const override { return driver_->ReceivedCount(); }
  int64_t LastIdent() const override { return driver_->LastIdent(); }
  std::string LastData() const override { return driver_->Response(); }

  std::unique_ptr<TCANComDrv> driver_;  // goes before the wait, with its receive thread's calls
};

using TCANPortScriptClass = TScriptClassOf<TCANPortScriptObject>;

}  // namespace tav
