/*
 * Serves both entries of a call: state 0 pops the time-out and begins the wait, another state is
 * reset and finishes it.
 */
#include "scripting/ports/wait_response.h"

#include "script/native/context_interface_implementation.h"
#include "scripting/native/script_wait.h"

namespace tav {

void WaitResponse(TScriptWait& wait, TContextInterfaceImplementation& context) {
  if (context.GetCallState() != 0) {
    context.SetCallState(0);
    wait.Finish();
    return;
  }
  wait.Begin(context, 1, TScriptWait::TimeOutOf(context.PopInteger()), [] {});
}

}  // namespace tav
