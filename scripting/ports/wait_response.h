#pragma once

namespace tav {

class TContextInterfaceImplementation;
class TScriptWait;

// "WaitResponse" of the ports that take frames: the first entry waits for the driver's next
// receive notification, as long as the time-out popped; the re-entry ends the wait, its time-out
// noted as expired.
void WaitResponse(TScriptWait& wait, TContextInterfaceImplementation& context);

}  // namespace tav
