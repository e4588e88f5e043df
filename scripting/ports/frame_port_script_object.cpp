/*
 * Gives the frame ports their method table and the receive wait they share, while what differs,
 * such as the count and content of frames, comes from each port's virtual methods.
 */
#include "scripting/ports/frame_port_script_object.h"

#include <array>

#include "script/native/context_interface_implementation.h"

namespace tav {

namespace {

using TObject = TFramePortScriptObject;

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

std::span<const TScriptMethod<TObject>> TFramePortScriptObject::Methods() { return kMethods; }

void TFramePortScriptObject::WaitResponse(TContextInterfaceImplementation& context) {
  if (context.GetCallState() != 0) {
    // Back to 0, so that the next call begins a new wait.
    context.SetCallState(0);
    wait_.Finish();
    return;
  }
  // The count noted here is what Received compares with: with 5 frames noted, a late notice of the
  // fifth leaves the wait running and the sixth ends it.
  wait_.Begin(context, 1, TScriptWait::TimeOutOf(context.PopInteger()),
              [this] { wait_from_ = ReceivedCount(); });
}

void TFramePortScriptObject::GetExpired(TContextInterfaceImplementation& context) {
  context.PushBoolean(wait_.Expired());
}

void TFramePortScriptObject::GetIdent(TContextInterfaceImplementation& context) {
  context.PushInteger(LastIdent());
}

void TFramePortScriptObject::GetDataStr(TContextInterfaceImplementation& context) {
  context.PushString(LastData());
}

}  // namespace tav
