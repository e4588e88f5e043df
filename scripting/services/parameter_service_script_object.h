#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "data/parameters/parameter_service.h"
#include "device/services/service_client.h"
#include "scripting/native/script_class_of.h"
#include "scripting/native/script_wait.h"

namespace tav {

class TDeviceManager;
class TParameter;

// The native object of "ParameterService": reads and writes a drive's parameters by UPID in
// batches, taking its turn at the device's parameter service through a client of its own as a
// tool window does. While it holds the turn (states 3 to 7) the service serves nobody else. A
// service that goes (its device logged out) leaves the object not connected. A read asks the
// drive each time, and so fails once the drive's connection is lost; a value that is not read or
// written raises with its UPID and the reason, a write that the login may not make or a value
// out of its range before it is queued. A batch in which a method raised is over: the next one
// starts cleanly. A batch asked of a service that is not started raises at once, naming the
// service, its device and why. No value is given from memory: a node not read, or whose read
// failed, raises "Parameter not valid", and every node "the connection to the drive is lost"
// while it is.
class TParameterServiceScriptObject {
 public:
  enum TState : uint8_t {
    psNotConnected = 0,
    psConnected = 1,
    psRequested = 2,   // waiting for the turn
    psServed = 3,      // holding the turn
    psUpdateOpen = 4,
    psUpdateRunning = 5,
    psModifyOpen = 6,
    psModifyRunning = 7,
  };

  explicit TParameterServiceScriptObject(const TScriptSystemSource& system);
  ~TParameterServiceScriptObject();  // gives the turn back and disconnects
  TParameterServiceScriptObject(const TParameterServiceScriptObject&) = delete;
  TParameterServiceScriptObject& operator=(const TParameterServiceScriptObject&) = delete;

  static std::span<const TScriptMethod<TParameterServiceScriptObject>> Methods();

  void Connect(TContextInterfaceImplementation& context);
  void Disconnect(TContextInterfaceImplementation& context);
  // The first two wait until the object holds the turn, the other two until the batch has run.
  void PrepareUpdate(TContextInterfaceImplementation& context);
  void PrepareModify(TContextInterfaceImplementation& context);
  void ExecuteUpdate(TContextInterfaceImplementation& context);
  void ExecuteModify(TContextInterfaceImplementation& context);
  void DiscardUpdate(TContextInterfaceImplementation& context);
  void DiscardModify(TContextInterfaceImplementation& context);
  void SelectParameter(TContextInterfaceImplementation& context);
  void GetParameterValue(TContextInterfaceImplementation& context);
  void SetParameterValue(TContextInterfaceImplementation& context);
  void UpdateParameter(TContextInterfaceImplementation& context);
  void GetIntValue(TContextInterfaceImplementation& context);

  TState State() const { return state_; }

 private:
  // Raises "<name> isn't allowed in this state".
  [[noreturn]] static void Refuse(const char* name);
  // Refuses unless the state is the one required.
  void CheckState(TState required, const char* name) const;
  // The parameter of the UPID popped, also as the selected one; "select parameter before using
  // <name>" when the service has none, followed by the UPID and the drive whose tree lacks it
  // (or that no drive is connected).
  TParameter& PopParameter(TContextInterfaceImplementation& context, const char* name);
  // The same, for a getter: while the drive's connection is lost, no value held is its value.
  const TParameter& PopValueParameter(TContextInterfaceImplementation& context, const char* name);
  // Raises "<service> of <device> is not started: <why>" unless the service is started.
  void CheckStarted() const;
  // The first entry waits for the turn; the re-entry opens the batch.
  void Prepare(TContextInterfaceImplementation& context, bool modify);
  // The first entry starts the batch and waits for its end; the re-entry gives the turn back.
  void Execute(TContextInterfaceImplementation& context, bool modify);
  void Discard(bool modify);
  // The client's turn came, or the service continued it after a batch without transfer.
  void Served(TServiceClient& client);
  void BatchDone();
  // Raises "UPID <upid> is not <what>: <reason>" for each failure, joined by "; ", the first ten
  // of them and how many more there are.
  static void RaiseFailures(const std::vector<TParameterService::TTransferFailure>& failures,
                            const char* what);
  // Runs work; when it raises, the batch is over: dropped, the turn given back.
  void EndingBatchOnRaise(const std::function<void()>& work);
  // Drops an open batch, logging what the service raises.
  void DiscardOpenBatch();
  // Drops an open batch, gives up the turn and the connection.
  void Leave();
  void Forget();

  TDeviceManager& devices_;
  TParameterService* service_ = nullptr;
  TParameter* selected_ = nullptr;
  TState state_ = psNotConnected;
  TScriptWait wait_;
  TServiceClient client_;  // last: it leaves the service first
};

using TParameterServiceScriptClass = TScriptClassOf<TParameterServiceScriptObject>;

}  // namespace tav
