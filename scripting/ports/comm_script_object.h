#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "comm/serial/comm_driver.h"
#include "scripting/native/script_class_of.h"
#include "scripting/native/script_wait.h"
#include "scripting/ports/str_buf.h"

namespace tav {

// The native object of "Comm": a serial port of its own as a byte stream, on the program's
// serial port manager, and byte buffers addressed by their index (from 0, in order of creation).
// A receive waits until its end character, its count or its buffer's capacity, or until its
// time-out, after which "GetExpired" is true and the buffer holds what came.
class TCommScriptObject {
 public:
  // Raises when the program has no serial port manager.
  explicit TCommScriptObject(const TScriptSystemSource& system);
  ~TCommScriptObject();  // closes the port
  TCommScriptObject(const TCommScriptObject&) = delete;
  TCommScriptObject& operator=(const TCommScriptObject&) = delete;

  static std::span<const TScriptMethod<TCommScriptObject>> Methods();

  void Open(TContextInterfaceImplementation& context);
  void Close(TContextInterfaceImplementation& context);
  void CreateBuffer(TContextInterfaceImplementation& context);
  void SetBuffer(TContextInterfaceImplementation& context);
  void GetBuffer(TContextInterfaceImplementation& context);
  void ClearBuffer(TContextInterfaceImplementation& context);
  void AddToBuffer(TContextInterfaceImplementation& context);
  void CopyBuffer(TContextInterfaceImplementation& context);
  void ResizeBuffer(TContextInterfaceImplementation& context);
  void BufferCount(TContextInterfaceImplementation& context);
  void SendBuffer(TContextInterfaceImplementation& context);
  void SendString(TContextInterfaceImplementation& context);
  // Index (negative: no buffer), time-out, end character or count.
  void WaitForChar(TContextInterfaceImplementation& context);
  void WaitForCount(TContextInterfaceImplementation& context);
  void WaitForCharSet(TContextInterfaceImplementation& context);
  void GetExpired(TContextInterfaceImplementation& context);

  const TCommDriver& Driver() const { return *driver_; }

 private:
  TStrBuf& Buffer(int32_t index) const;  // "List index out of bounds (%d)" when there is none
  TStrBuf& PopBuffer(TContextInterfaceImplementation& context);
  // The buffer of a receive, none for a negative index.
  TStrBuf* PopReceiveBuffer(TContextInterfaceImplementation& context);
  // Raises "Comm.<method>: <what> <value> out of range" for a negative value and one beyond the
  // longest string of a script.
  static int32_t CheckedSize(int64_t value, const char* method, const char* what);
  // The first entry of a receive into the buffer (none: nothing kept) waits for the receive
  // that arm starts; the re-entry takes what came into the buffer.
  void BeginReceive(TContextInterfaceImplementation& context, TStrBuf* buffer,
                    uint32_t timeout_ms, const std::function<void()>& arm);
  void EndReceive(TContextInterfaceImplementation& context);

  std::vector<std::unique_ptr<TStrBuf>> buffers_;
  TStrBuf* receiving_ = nullptr;  // the buffer of the receive in progress
  TScriptWait wait_;
  std::unique_ptr<TCommDriver> driver_;  // last: it goes first, with its receive thread's calls
};

using TCommScriptClass = TScriptClassOf<TCommScriptObject>;

}  // namespace tav
