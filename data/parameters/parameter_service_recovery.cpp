#include <exception>
#include <typeinfo>

#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/text/format.h"

namespace tav {

bool TParameterService::HasDrive() const {
  const TDeviceType type = Device().DeviceType();
  return type == dtOnline || type == dtConnectionLost;
}

void TParameterService::CheckNotLost() const {
  if (Device().DeviceType() == dtConnectionLost) {
    throw Exception("the connection to the drive is lost");
  }
}

void TParameterService::ConnectionRecovered() {
  IterateAll([](TParameter& node, bool&) { node.ClearFlag(pfValid); });
  reread_wanted_ = true;
  // Queued before the windows hear of it, whose reads would otherwise come first and each run
  // the parameter scripts on values not read yet.
  if (!reread_requested_) {
    reread_requested_ = true;
    reread_client_.Request();
  }
  AddChange(pcValuesTransferred);
  provider_.BeginUpdate();
  provider_.EndOfUpdate();
}

void TParameterService::RereadStep(TServiceClient& client) {
  // The batch has ended, and the drive did not come back meanwhile; or there is no drive to read
  // any more (gone offline), whose read would give the defaults instead.
  if (!reread_wanted_ || !HasDrive()) {
    reread_wanted_ = false;
    reread_requested_ = false;
    client.UpdateRequest();
    client.Release();
    return;
  }
  reread_wanted_ = false;
  try {
    PrepareUpdate(client);
    // A node held a value exactly when the drive has one: a node it lacks never did.
    IterateAll([this, &client](TParameter& node, bool&) {
      if (node.TestFlag(pfHeld)) ParameterUpdate(node, client);
    });
    client.Wait(KxInfinite);
    ExecuteUpdate(client);
  } catch (const std::exception& e) {
    // The next return of the drive asks again.
    DebugError(Format("%s: the values are not read again: %s", ClassNameOf(typeid(*this)),
                      e.what()));
    if (batch_state_ == bsUpdate) DiscardUpdate(client);
    reread_requested_ = false;
    client.Release();
  }
}

}  // namespace tav
