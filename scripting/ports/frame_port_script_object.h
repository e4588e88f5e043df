#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "scripting/native/script_class_of.h"
#include "scripting/native/script_wait.h"

namespace tav {

// What the ports of single frames ("CANComPort", "ETHComPort") share: their methods, in index
// order "Open", "Close", "SendData", "WaitResponse", "GetExpired", "GetIdent", "GetDataStr". A
// receive wait ends by the driver's next receive notification (Received) or by the time-out the
// script gave, after which "GetExpired" is true; a frame that comes before the wait does not end
// it, even when its notification comes late. The rest is each port's own.
class TFramePortScriptObject {
 public:
  TFramePortScriptObject() = default;
  virtual ~TFramePortScriptObject() = default;
  TFramePortScriptObject(const TFramePortScriptObject&) = delete;
  TFramePortScriptObject& operator=(const TFramePortScriptObject&) = delete;

  static std::span<const TScriptMethod<TFramePortScriptObject>> Methods();

  virtual void Open(TContextInterfaceImplementation& context) = 0;
  virtual void Close(TContextInterfaceImplementation& context) = 0;
  virtual void SendData(TContextInterfaceImplementation& context) = 0;
  void WaitResponse(TContextInterfaceImplementation& context);  // time-out (0: none)
  void GetExpired(TContextInterfaceImplementation& context);
  // Of the last frame received.
  void GetIdent(TContextInterfaceImplementation& context);
  void GetDataStr(TContextInterfaceImplementation& context);

 protected:
  // From the driver's receive thread.
  void Received() {
    if (ReceivedCount() > wait_from_) wait_.Complete();
  }
  // How many frames the driver has taken in; a frame counts before it is notified.
  virtual uint64_t ReceivedCount() const = 0;
  virtual int64_t LastIdent() const = 0;
  virtual std::string LastData() const = 0;

 private:
  TScriptWait wait_;
  std::atomic<uint64_t> wait_from_ = 0;  // the frames taken in when the wait began
};

}  // namespace tav
