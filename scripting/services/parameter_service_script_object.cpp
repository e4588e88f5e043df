/*
 * Lets a script read and write drive parameters in batches, each run under a turn at the device's
 * parameter service. state_ decides which call is allowed: Connect, a Prepare, the calls that
 * queue parameters, then an Execute or a Discard, which gives the turn back. Prepare and Execute
 * take two entries: the first starts a wait, a client callback moves state_ on and completes it,
 * and the re-entry finishes the work. Work that raises inside EndingBatchOnRaise ends the batch,
 * while the value getters need a connection but no batch.
 */
#include "scripting/services/parameter_service_script_object.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/native/script_arguments.h"

namespace tav {

namespace {

using TObject = TParameterServiceScriptObject;

constexpr std::array<TScriptMethod<TObject>, 14> kMethods = {{
    {"Connect", &TObject::Connect},
    {"Disconnect", &TObject::Disconnect},
    {"PrepareUpdate", &TObject::PrepareUpdate},
    {"ExecuteUpdate", &TObject::ExecuteUpdate},
    {"DiscardUpdate", &TObject::DiscardUpdate},
    {"PrepareModify", &TObject::PrepareModify},
    {"ExecuteModify", &TObject::ExecuteModify},
    {"DiscardModify", &TObject::DiscardModify},
    {"SelectParameter", &TObject::SelectParameter},
    {"GetParameterValue", &TObject::GetParameterValue},
    {"SetParameterValue", &TObject::SetParameterValue},
    {"UpdateParameter", &TObject::UpdateParameter},
    {"GetIntValue", &TObject::GetIntValue},
    {"GetROMValue", nullptr},
}};

// The service's parameter of the UPID; none without a service or such a parameter.
TParameter* ParameterOf(TParameterService* service, int32_t upid) {
  // A missing service and an unknown UPID both give null, so callers test one result; PopParameter
  // tells the two apart only for its message.
  return service ? service->GetParameter(upid) : nullptr;
}

}  // namespace

TParameterServiceScriptObject::TParameterServiceScriptObject(const TScriptSystemSource& system)
    : devices_(RequireScriptSystem(system).DeviceManager()) {
  client_.OnRequest = [this](TServiceClient& client) { Served(client); };
  // Only the end of the batch is noted here; the values that failed are collected by the re-entry
  // of Execute.
  client_.OnNotify = [this](TDeviceService*, TServiceClient&) { BatchDone(); };
  client_.OnProviderGone = [this](TServiceClient&) {
    Forget();
    wait_.Complete();  // a wait in progress ends, and its re-entry finds the object left
  };
}

TParameterServiceScriptObject::~TParameterServiceScriptObject() { Leave(); }

std::span<const TScriptMethod<TObject>> TParameterServiceScriptObject::Methods() {
  return kMethods;
}

void TParameterServiceScriptObject::Refuse(const char* name) {
  throw Exception(std::string(name) + " isn't allowed in this state");
}

void TParameterServiceScriptObject::CheckState(TState required, const char* name) const {
  if (state_ != required) Refuse(name);
}

TParameter& TParameterServiceScriptObject::PopParameter(TContextInterfaceImplementation& context,
                                                        const char* name) {
  const int32_t upid = PopInt32(context);
  // The selection is replaced even when the lookup fails, so a raise here leaves nothing selected
  // instead of the parameter of an earlier call.
  selected_ = ParameterOf(service_, upid);
  if (selected_) return *selected_;
  throw Exception(Format("select parameter before using %s: %s", name,
                         service_ ? Format("UPID %d is not in the tree of %s", upid,
                                           service_->Device().DescriptiveName())
                                  : std::string("no drive is connected")));
}

const TParameter& TParameterServiceScriptObject::PopValueParameter(
    TContextInterfaceImplementation& context, const char* name) {
  const TParameter& parameter = PopParameter(context, name);
  // service_ cannot be null here, because PopParameter has already raised when no service is
  // connected.
  service_->CheckNotLost();
  return parameter;
}

// Needs a connected object, as service_ is used without a test; Prepare checks for psConnected
// first.
void TParameterServiceScriptObject::CheckStarted() const {
  if (service_->GetServiceStatus() == ssStarted) return;
  throw Exception(Format("%s of %s is not started: %s", service_->Name(), service_->Device().Name(),
                         service_->NotServingReason()));
}

void TParameterServiceScriptObject::Connect(TContextInterfaceImplementation& context) {
  // Only psNotConnected (0) and psConnected (1) pass. From psRequested (2) on, the object waits
  // for a turn or holds one, and a new connection would drop it midway.
  if (state_ > psConnected) Refuse("Connect");
  const std::string device = context.PopString();
  // The old connection goes before the new device is looked up, so a Connect that fails leaves the
  // object not connected, even if it was connected before.
  Leave();
  auto* service =
      dynamic_cast<TParameterService*>(&devices_.GetDeviceService(device, "ParameterService"));
  if (!service) {
    throw Exception(
        Format("ParameterService.Connect: device '%s' has no parameter service", device));
  }
  client_.Connect(service->Provider());
  // Set only after the client has connected: if that raises, state_ still says psNotConnected and
  // no later call uses the service.
  service_ = service;
  state_ = psConnected;
}

void TParameterServiceScriptObject::Disconnect(TContextInterfaceImplementation&) { Leave(); }

void TParameterServiceScriptObject::PrepareUpdate(TContextInterfaceImplementation& context) {
  Prepare(context, false);
}

void TParameterServiceScriptObject::PrepareModify(TContextInterfaceImplementation& context) {
  Prepare(context, true);
}

void TParameterServiceScriptObject::ExecuteUpdate(TContextInterfaceImplementation& context) {
  Execute(context, false);
}

void TParameterServiceScriptObject::ExecuteModify(TContextInterfaceImplementation& context) {
  Execute(context, true);
}

void TParameterServiceScriptObject::DiscardUpdate(TContextInterfaceImplementation&) {
  Discard(false);
}

void TParameterServiceScriptObject::DiscardModify(TContextInterfaceImplementation&) {
  Discard(true);
}

void TParameterServiceScriptObject::Prepare(TContextInterfaceImplementation& context,
                                            bool modify) {
  if (context.GetCallState() != 0) {
    // Reset before anything can raise, so that the script's next call starts as a first entry and
    // not as the end of this one.
    context.SetCallState(0);
    wait_.Finish();
    // If the service went during the wait, Forget has set psNotConnected and this raises before
    // service_ is used.
    CheckState(psServed, modify ? "Request" : "PrepareUpdate");
    EndingBatchOnRaise([this, modify] {
      if (modify) {
        service_->PrepareModify(client_);
      } else {
        service_->PrepareUpdate(client_);
      }
      // Set after the service has opened the batch. If opening raises, state_ is still psServed,
      // so DiscardOpenBatch has nothing to drop and only the turn is given back.
      state_ = modify ? psModifyOpen : psUpdateOpen;
    });
    return;
  }
  CheckState(psConnected, modify ? "PrepareModify" : "PrepareUpdate");
  // Its turn would never come, or come to a batch that cannot run.
  CheckStarted();
  wait_.Begin(context, 1, TScriptWait::kNoTimeOut, [this] {
    client_.Request();
    state_ = psRequested;
  });
}

void TParameterServiceScriptObject::Execute(TContextInterfaceImplementation& context,
                                            bool modify) {
  const char* name = modify ? "ExecuteModify" : "ExecuteUpdate";
  if (context.GetCallState() != 0) {
    context.SetCallState(0);
    wait_.Finish();
    CheckState(psServed, name);
    // Taken while the turn is held: the next client's batch starts a list of its own.
    const std::vector<TParameterService::TTransferFailure> failures = service_->Failures();
    // Every window on the service shows the new values.
    client_.UpdateRequest();
    // The turn goes back and the state returns to psConnected before failures are raised, so a
    // script that catches the error can prepare the next batch at once.
    client_.Release();
    state_ = psConnected;
    // A script that goes on as if every value had been transferred would work with old ones.
    RaiseFailures(failures, modify ? "written" : "read");
    return;
  }
  CheckState(modify ? psModifyOpen : psUpdateOpen, name);
  wait_.Begin(context, 1, TScriptWait::kNoTimeOut, [this, modify] {
    EndingBatchOnRaise([this, modify] {
      // Running before it starts: a batch without a drive ends inside the call.
      state_ = modify ? psModifyRunning : psUpdateRunning;
      try {
        if (modify) {
          service_->ExecuteModify(client_);
        } else {
          service_->ExecuteUpdate(client_);
        }
      } catch (...) {
        // Back to the open state, because DiscardOpenBatch, which EndingBatchOnRaise calls next,
        // drops a batch only in psUpdateOpen or psModifyOpen.
        state_ = modify ? psModifyOpen : psUpdateOpen;
        throw;
      }
    });
  });
}

// Only an open batch can be discarded, and only by the method of its own kind: DiscardUpdate in
// psModifyOpen raises and leaves the modify batch open.
void TParameterServiceScriptObject::Discard(bool modify) {
  CheckState(modify ? psModifyOpen : psUpdateOpen, modify ? "DiscardModify" : "DiscardUpdate");
  if (modify) {
    service_->DiscardModify(client_);
  } else {
    service_->DiscardUpdate(client_);
  }
  client_.Release();
  state_ = psConnected;
}

void TParameterServiceScriptObject::Served(TServiceClient& client) {
  // The turn is kept without being called again until the script gives it back.
  client.Wait(KxInfinite);
  switch (state_) {
    case psRequested:
      state_ = psServed;
      wait_.Complete();
      break;
    case psUpdateRunning:
    case psModifyRunning:
      // The service continues instead of notifying when the batch transferred nothing.
      BatchDone();
      break;
    default:
      break;
  }
}

void TParameterServiceScriptObject::BatchDone() {
  // Reached from the notification and from Served. Whichever comes first sets psServed, and a
  // second call, or a notification outside a running batch, then changes nothing and completes no
  // wait.
  if (state_ != psUpdateRunning && state_ != psModifyRunning) return;
  state_ = psServed;
  wait_.Complete();
}

void TParameterServiceScriptObject::SelectParameter(TContextInterfaceImplementation& context) {
  // An unknown UPID or a missing connection raises nothing here; it clears the selection.
  selected_ = ParameterOf(service_, PopInt32(context));
}

void TParameterServiceScriptObject::GetParameterValue(TContextInterfaceImplementation& context) {
  // No state is checked: values can be read whenever a service is connected, also while a batch is
  // open.
  const TParameter& parameter = PopValueParameter(context, "GetParameterValue");
  context.PushString(
      parameter.GetValueText(CurrentUnitSystem(), parameter.GetDisplayMode()).Value);
}

void TParameterServiceScriptObject::SetParameterValue(TContextInterfaceImplementation& context) {
  // Checked outside EndingBatchOnRaise, so a call in the wrong state raises without ending a
  // batch: made in psUpdateOpen, it leaves the update batch as it was.
  CheckState(psModifyOpen, "SetParameterValue");
  EndingBatchOnRaise([this, &context] {
    // The text lies on top of the stack and the UPID below it, so the script passes the UPID
    // first. Swapping these two pops would take the text for the UPID.
    const std::string text = context.PopString();
    TParameter& parameter = PopParameter(context, "SetParameterValue");
    // Refused here, a value is never sent: the batch stops no firmware for it.
    if (!parameter.CanWrite(ParameterUserMask(service_->Device().GetUserLevel()))) {
      RaiseFailures({{parameter.UPID(), "the login may not change it"}}, "written");
    }
    // A text that cannot be set is raised again with the UPID in front, in the same form as a
    // failed transfer, so the script sees one kind of message for both.
    try {
      parameter.SetValueText(text, CurrentUnitSystem(), parameter.GetDisplayMode());
    } catch (const std::exception& e) {
      RaiseFailures({{parameter.UPID(), e.what()}}, "written");
    }
    // Reached only when the value was accepted; it joins the open batch, which ExecuteModify runs.
    parameter.Modify(client_);
  });
}

void TParameterServiceScriptObject::UpdateParameter(TContextInterfaceImplementation& context) {
  CheckState(psUpdateOpen, "UpdateParameter");
  EndingBatchOnRaise([this, &context] {
    TParameter& parameter = PopParameter(context, "UpdateParameter");
    // A valid value would not be read again. Only where a drive answers: offline a read gives
    // the defaults, and an offline configuration keeps its values; once the connection is lost
    // the service fails the read.
    if (service_->Device().DeviceType() == dtOnline) parameter.Invalidate(client_);
    parameter.Update(client_);
  });
}

void TParameterServiceScriptObject::GetIntValue(TContextInterfaceImplementation& context) {
  // Pushes the raw value, without the unit system and display mode that GetParameterValue applies
  // to its text.
  context.PushInteger(PopValueParameter(context, "GetParameterValue").GetRawValue());
}

void TParameterServiceScriptObject::RaiseFailures(
    const std::vector<TParameterService::TTransferFailure>& failures, const char* what) {
  // An empty list returns normally, which lets Execute call this after every batch.
  if (!failures.empty()) throw Exception(TransferFailureText(failures, what));
}

// The order matters: the open batch is dropped while the client still holds the turn and state_
// still tells its kind, then the turn is released and the state reset. The exception that work
// raised goes on to the script unchanged.
void TParameterServiceScriptObject::EndingBatchOnRaise(const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    DiscardOpenBatch();
    client_.Release();
    state_ = psConnected;
    throw;
  }
}

void TParameterServiceScriptObject::DiscardOpenBatch() {
  // What the service raises is logged and goes no further, so in EndingBatchOnRaise it cannot
  // replace the error that ended the batch, and in Leave it does not stop the disconnect.
  try {
    // An open batch would keep the service from opening the next one.
    if (state_ == psUpdateOpen) service_->DiscardUpdate(client_);
    if (state_ == psModifyOpen) service_->DiscardModify(client_);
  } catch (const std::exception& e) {
    DebugError(e.what());
  }
}

// Can be called in every state: without an open batch service_ is not touched, so Connect,
// Disconnect and the destructor need no check of their own. The batch is dropped first because
// that takes a connected client, and the pointers are cleared last.
void TParameterServiceScriptObject::Leave() {
  DiscardOpenBatch();
  client_.Disconnect();
  Forget();
}

// Neither pointer is owned. Both are cleared together with the state, since the selected parameter
// belongs to the service and must not be used after it.
void TParameterServiceScriptObject::Forget() {
  service_ = nullptr;
  selected_ = nullptr;
  state_ = psNotConnected;
}

}  // namespace tav
