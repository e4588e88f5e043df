/*
 * Turns script calls into single operations on a drive through one interface object. Command
 * methods pop their arguments last one first, check them and pass a small callable to Command,
 * which lets Await start it. The end of the operation comes back through OnDone, which saves the
 * answer text and reports completion. GetResult, GetAddress and GetData then read what the
 * interface holds, while GetDataStr reads the saved text.
 */
#include "scripting/vesk/vesk_interface_script_object.h"

#include <array>
#include <cstdint>

#include "device/vesk/basic_vesk_service.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/native/script_arguments.h"

namespace tav {

namespace {

using TObject = TVeskInterfaceScriptObject;

// Pairs the name a script calls with the member that serves it. Thirty is the exact number of
// rows; a larger size would leave value-initialised entries at the end.
constexpr std::array<TScriptMethod<TObject>, 30> kMethods = {{
    {"GetAddress", &TObject::GetAddress},
    {"GetData", &TObject::GetData},
    {"GetResult", &TObject::GetResult},
    {"ReadMemory", &TObject::ReadMemory},
    {"WriteMemory", &TObject::WriteMemory},
    {"WriteFlash", &TObject::WriteFlash},
    {"StartProgram", &TObject::StartProgram},
    {"StopProgram", &TObject::StopProgram},
    {"EraseFlash", &TObject::EraseFlash},
    {"ResetDevice", &TObject::ResetDevice},
    {"DeviceLogin", &TObject::DeviceLogin},
    {"DeviceLogout", &TObject::DeviceLogout},
    {"ClearInstancePar", &TObject::ClearInstancePar},
    {"ClearInstanceAll", &TObject::ClearInstanceAll},
    {"SetInstanceDefPar", &TObject::SetInstanceDefPar},
    {"CopyRamToFlash", &TObject::CopyRamToFlash},
    {"UpdateUPIDList", &TObject::UpdateUPIDList},
    {"SetParWithUPID", &TObject::SetParWithUPID},
    {"GetParWithUPID", &TObject::GetParWithUPID},
    {"GetInstanceTreeName", &TObject::GetInstanceTreeName},
    {"GetDataStr", &TObject::GetDataStr},
    {"OldStartProgram", &TObject::OldStartProgram},
    {"GetFirstEmptyAddr", &TObject::GetFirstEmptyAddr},
    {"EraseMemory", &TObject::EraseMemory},
    {"SetBlockUPID", &TObject::SetBlockUPID},
    {"GetBlockUPID", &TObject::GetBlockUPID},
    {"EraseEntireFlash", &TObject::EraseEntireFlash},
    {"CurveSaveRamToFlash", &TObject::CurveSaveRamToFlash},
    {"CTSaveRamToFlash", &TObject::CTSaveRamToFlash},
    {"RebootDevice", &TObject::RebootDevice},
}};

constexpr size_t kMaxTelegram = 255;  // bytes, the command code included

}  // namespace

// The base is built first, so Connection() can be called in the member initialiser; the callback
// is set in the body, once there is an interface to carry it.
TVeskInterfaceScriptObject::TVeskInterfaceScriptObject(const TScriptSystemSource& system,
                                                       TContextInterfaceImplementation& context)
    : TVeskServiceObject(system, context, "VeskInterface"),
      interface_(std::make_unique<TVeskInterfaceImplementation>(Connection())) {
  interface_->OnDone = [this](TVeskInterface& done) {
    // Skipped for an operation started with keep_text, which leaves the text of the one before for
    // GetDataStr.
    if (!keep_text_) answer_text_ = done.AnswerText;
    Completed();
  };
}

std::span<const TScriptMethod<TObject>> TVeskInterfaceScriptObject::Methods() { return kMethods; }

TVeskInterfaceImplementation& TVeskInterfaceScriptObject::Interface() const {
  Connection();  // raises once the connection has gone, and the interface with it
  return *interface_;
}

// Common path of the commands: Interface() raises on a lost connection before anything starts,
// then Await is told whether an operation is still pending and gets the callable that begins the
// new one. Some callers capture locals by reference, so the callable has to run before this
// returns.
template <class TOperation>
void TVeskInterfaceScriptObject::Command(TContextInterfaceImplementation& context,
                                         TOperation operation, bool keep_text) {
  TVeskInterfaceImplementation& vesk = Interface();
  Await(context, vesk.PendingOperation() != 0, [&] {
    operation(vesk);
    // Written at each start, false as well as true, so that one GetBlockUPID does not suppress the
    // text of later commands.
    keep_text_ = keep_text;
  });
}

uint8_t TVeskInterfaceScriptObject::PopByte(TContextInterfaceImplementation& context,
                                            const char* method) const {
  // The range is checked before the cast, so 256 cannot slip through as 0. The temporary from
  // MethodName lives to the end of the full expression, which keeps c_str() valid through the
  // call.
  return static_cast<uint8_t>(PopInRange(context, MethodName(method).c_str(), 0, 0xFF));
}

std::string TVeskInterfaceScriptObject::PopTelegramData(TContextInterfaceImplementation& context,
                                                        const char* method) const {
  std::string data = context.PopString();
  // One byte is left for the command code: 254 bytes of data make a telegram of 255 and pass, 255
  // make 256 and raise.
  if (data.size() >= kMaxTelegram) {
    throw Exception(Format("%s: a telegram of %zu bytes is longer than %zu", MethodName(method),
                           data.size() + 1, kMaxTelegram));
  }
  return data;
}

void TVeskInterfaceScriptObject::GetAddress(TContextInterfaceImplementation& context) {
  // The cast to int32_t makes a 32-bit address with the top bit set negative for the script:
  // 0x80000000 arrives as -2147483648.
  context.PushInteger(static_cast<int32_t>(Interface().Address));
}

void TVeskInterfaceScriptObject::GetData(TContextInterfaceImplementation& context) {
  // Signed in the same way: 0xFFFFFFFF reaches the script as -1.
  context.PushInteger(static_cast<int32_t>(Interface().Value));
}

void TVeskInterfaceScriptObject::GetResult(TContextInterfaceImplementation& context) {
  context.PushInteger(Interface().Result);
}

void TVeskInterfaceScriptObject::GetDataStr(TContextInterfaceImplementation& context) {
  // Called for its check alone: answer_text_ belongs to this object and would still be readable
  // after the connection has gone.
  Interface();
  context.PushString(answer_text_);
}

void TVeskInterfaceScriptObject::ReadMemory(TContextInterfaceImplementation& context) {
  const uint32_t address = PopAddress(context, "ReadMemory");
  Command(context, [address](TVeskInterface& vesk) { vesk.ReadMemory(address); });
}

void TVeskInterfaceScriptObject::WriteMemory(TContextInterfaceImplementation& context) {
  // The script passes address, then value, so the value is on top.
  const uint32_t value = PopDataWord(context, "WriteMemory");
  const uint32_t address = PopAddress(context, "WriteMemory");
  Command(context, [=](TVeskInterface& vesk) { vesk.WriteMemory(address, value); });
}

void TVeskInterfaceScriptObject::WriteFlash(TContextInterfaceImplementation& context) {
  const uint32_t value = PopDataWord(context, "WriteFlash");
  const uint32_t address = PopAddress(context, "WriteFlash");
  Command(context, [=](TVeskInterface& vesk) { vesk.WriteFlash(address, value); });
}

void TVeskInterfaceScriptObject::StartProgram(TContextInterfaceImplementation& context) {
  Command(context, [](TVeskInterface& vesk) { vesk.StartProgram(); });
}

void TVeskInterfaceScriptObject::StopProgram(TContextInterfaceImplementation& context) {
  Command(context, [](TVeskInterface& vesk) { vesk.StopProgram(); });
}

void TVeskInterfaceScriptObject::EraseFlash(TContextInterfaceImplementation& context) {
  const uint32_t address = PopAddress(context, "EraseFlash");
  Command(context, [address](TVeskInterface& vesk) { vesk.EraseFlash(address); });
}

void TVeskInterfaceScriptObject::ResetDevice(TContextInterfaceImplementation& context) {
  Command(context, [](TVeskInterface& vesk) { vesk.ResetDevice(); });
}

void TVeskInterfaceScriptObject::DeviceLogin(TContextInterfaceImplementation& context) {
  // The lambda refers to text rather than copying it, which holds because text outlives the
  // Command call.
  const std::string text = context.PopString();
  Command(context, [&text](TVeskInterface& vesk) { vesk.LoginDevice(text); });
}

void TVeskInterfaceScriptObject::DeviceLogout(TContextInterfaceImplementation& context) {
  Command(context, [](TVeskInterface& vesk) { vesk.DeviceLogout(); });
}

void TVeskInterfaceScriptObject::ClearInstancePar(TContextInterfaceImplementation& context) {
  const uint8_t n = PopByte(context, "ClearInstancePar");
  Command(context, [n](TVeskInterface& vesk) { vesk.ClearInstancePar(n); });
}

void TVeskInterfaceScriptObject::ClearInstanceAll(TContextInterfaceImplementation& context) {
  const uint8_t n = PopByte(context, "ClearInstanceAll");
  Command(context, [n](TVeskInterface& vesk) { vesk.ClearInstanceAll(n); });
}

void TVeskInterfaceScriptObject::SetInstanceDefPar(TContextInterfaceImplementation& context) {
  const uint8_t n = PopByte(context, "SetInstanceDefPar");
  Command(context, [n](TVeskInterface& vesk) { vesk.SetInstanceDefPar(n); });
}

void TVeskInterfaceScriptObject::CopyRamToFlash(TContextInterfaceImplementation& context) {
  // Three arguments in reverse: a script's ram address, flash address and count come off as count,
  // flash, ram. Swapping the two address lines would exchange source and target. The count is
  // limited to 65535, so that the cast to uint16_t loses nothing.
  const auto count = static_cast<uint16_t>(
      PopInRange(context, MethodName("CopyRamToFlash").c_str(), 0, 0xFFFF));
  const uint32_t flash_address = PopAddress(context, "CopyRamToFlash");
  const uint32_t ram_address = PopAddress(context, "CopyRamToFlash");
  Command(context, [=](TVeskInterface& vesk) {
    vesk.CopyRamToFlash(ram_address, flash_address, count);
  });
}

void TVeskInterfaceScriptObject::UpdateUPIDList(TContextInterfaceImplementation& context) {
  Command(context, [](TVeskInterface& vesk) { vesk.UpdateUPIDList(); });
}

void TVeskInterfaceScriptObject::SetParWithUPID(TContextInterfaceImplementation& context) {
  // The length is checked before Command, so data that is too long raises with no operation
  // started and the last answer text untouched.
  const std::string data = PopTelegramData(context, "SetParWithUPID");
  Command(context, [&data](TVeskInterface& vesk) { vesk.SetParWithUPID(data); });
}

void TVeskInterfaceScriptObject::GetParWithUPID(TContextInterfaceImplementation& context) {
  const std::string data = PopTelegramData(context, "GetParWithUPID");
  Command(context, [&data](TVeskInterface& vesk) { vesk.GetParWithUPID(data); });
}

void TVeskInterfaceScriptObject::GetInstanceTreeName(TContextInterfaceImplementation& context) {
  const uint8_t n = PopByte(context, "GetInstanceTreeName");
  Command(context, [n](TVeskInterface& vesk) { vesk.GetInstanceTreeName(n); });
}

void TVeskInterfaceScriptObject::OldStartProgram(TContextInterfaceImplementation& context) {
  const uint32_t address = PopAddress(context, "OldStartProgram");
  Command(context, [address](TVeskInterface& vesk) { vesk.OldStartProgram(address); });
}

void TVeskInterfaceScriptObject::GetFirstEmptyAddr(TContextInterfaceImplementation& context) {
  // The end of the range is on top: a script passes first, then last, and the pops must keep that
  // order for the call below.
  const uint32_t last = PopAddress(context, "GetFirstEmptyAddr");
  const uint32_t first = PopAddress(context, "GetFirstEmptyAddr");
  Command(context, [=](TVeskInterface& vesk) { vesk.GetFirstEmptyAddr(first, last); });
}

void TVeskInterfaceScriptObject::EraseMemory(TContextInterfaceImplementation& context) {
  Command(context, [](TVeskInterface& vesk) { vesk.EraseMemory(); });
}

void TVeskInterfaceScriptObject::SetBlockUPID(TContextInterfaceImplementation& context) {
  const std::string data = PopTelegramData(context, "SetBlockUPID");
  Command(context, [&data](TVeskInterface& vesk) { vesk.SetBlockUPID(data); });
}

// The trailing true keeps the answer text of the command before, so GetDataStr after this call
// still returns that earlier text.
void TVeskInterfaceScriptObject::GetBlockUPID(TContextInterfaceImplementation& context) {
  const std::string data = PopTelegramData(context, "GetBlockUPID");
  // Scripts read only the result of this one.
  Command(context, [&data](TVeskInterface& vesk) { vesk.GetBlockUPID(data); }, true);
}

void TVeskInterfaceScriptObject::EraseEntireFlash(TContextInterfaceImplementation& context) {
  // Pops no argument, unlike EraseFlash, which takes an address.
  Command(context, [](TVeskInterface& vesk) { vesk.EraseFlashAll(); });
}

void TVeskInterfaceScriptObject::CurveSaveRamToFlash(TContextInterfaceImplementation& context) {
  Command(context, [](TVeskInterface& vesk) { vesk.CurveSaveRamToFlash(); });
}

void TVeskInterfaceScriptObject::CTSaveRamToFlash(TContextInterfaceImplementation& context) {
  Command(context, [](TVeskInterface& vesk) { vesk.CTSaveRamToFlash(); });
}

void TVeskInterfaceScriptObject::RebootDevice(TContextInterfaceImplementation& context) {
  // The mode is limited to one byte and passed on as it is; which modes exist is not checked here.
  const uint8_t mode = PopByte(context, "RebootDevice");
  Command(context, [mode](TVeskInterface& vesk) { vesk.RebootDevice(mode); });
}

}  // namespace tav
