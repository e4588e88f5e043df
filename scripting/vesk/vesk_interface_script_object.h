#pragma once

#include <memory>
#include <span>
#include <string>

#include "comm/client/vesk_interface_implementation.h"
#include "scripting/native/script_class_of.h"
#include "scripting/vesk/vesk_service_object.h"

namespace tav {

// The native object of "VeskInterface": the one-shot device commands of a drive's connection
// through a Vesk interface of its own. Each command method sends its command and lets the script
// wait for the answer; the getters then give what it left: the address and data word (32-bit,
// sign-extended), the result (0 done, the drive's status, or the server's result code) and the
// answer text of the parameter and instance-name reads. Arguments that a telegram cannot carry
// whole raise before anything is sent. A command the drive's generation lacks raises
// "VeskInterface.<operation>: not supported by this drive".
class TVeskInterfaceScriptObject final : public TVeskServiceObject {
 public:
  TVeskInterfaceScriptObject(const TScriptSystemSource& system,
                             TContextInterfaceImplementation& context);

  static std::span<const TScriptMethod<TVeskInterfaceScriptObject>> Methods();

  void GetAddress(TContextInterfaceImplementation& context);
  void GetData(TContextInterfaceImplementation& context);
  void GetResult(TContextInterfaceImplementation& context);
  void GetDataStr(TContextInterfaceImplementation& context);
  void ReadMemory(TContextInterfaceImplementation& context);
  void WriteMemory(TContextInterfaceImplementation& context);
  void WriteFlash(TContextInterfaceImplementation& context);
  void StartProgram(TContextInterfaceImplementation& context);
  void StopProgram(TContextInterfaceImplementation& context);
  void EraseFlash(TContextInterfaceImplementation& context);
  void ResetDevice(TContextInterfaceImplementation& context);
  void DeviceLogin(TContextInterfaceImplementation& context);
  void DeviceLogout(TContextInterfaceImplementation& context);
  void ClearInstancePar(TContextInterfaceImplementation& context);
  void ClearInstanceAll(TContextInterfaceImplementation& context);
  void SetInstanceDefPar(TContextInterfaceImplementation& context);
  void CopyRamToFlash(TContextInterfaceImplementation& context);
  void UpdateUPIDList(TContextInterfaceImplementation& context);
  void SetParWithUPID(TContextInterfaceImplementation& context);
  void GetParWithUPID(TContextInterfaceImplementation& context);
  void GetInstanceTreeName(TContextInterfaceImplementation& context);
  void OldStartProgram(TContextInterfaceImplementation& context);
  void GetFirstEmptyAddr(TContextInterfaceImplementation& context);
  void EraseMemory(TContextInterfaceImplementation& context);
  void SetBlockUPID(TContextInterfaceImplementation& context);
  void GetBlockUPID(TContextInterfaceImplementation& context);
  void EraseEntireFlash(TContextInterfaceImplementation& context);
  void CurveSaveRamToFlash(TContextInterfaceImplementation& context);
  void CTSaveRamToFlash(TContextInterfaceImplementation& context);
  void RebootDevice(TContextInterfaceImplementation& context);

 private:
  TVeskInterfaceImplementation& Interface() const;
  // Sends the command of operation and waits for its answer; keep_text leaves the answer text
  // that the getter gives as it was.
  template <class TOperation>
  void Command(TContextInterfaceImplementation& context, TOperation operation,
               bool keep_text = false);
  // An instance number or a mode: one byte.
  uint8_t PopByte(TContextInterfaceImplementation& context, const char* method) const;
  // The bytes after the command code of a telegram, which holds 255 with the code.
  std::string PopTelegramData(TContextInterfaceImplementation& context,
                              const char* method) const;
  void Drop() override { interface_.reset(); }

  std::unique_ptr<TVeskInterfaceImplementation> interface_;
  std::string answer_text_;
  bool keep_text_ = false;  // of the command in flight
};

using TVeskScriptClass = TScriptClassOf<TVeskInterfaceScriptObject>;

}  // namespace tav
