/*
 * Keeps one drive's device units and ties a hidden item to the drive's entry in the model tree
 * while the service runs. Starting and stopping only attach and detach that item and move the
 * status; the units are loaded separately and do not depend on the status.
 */
#include "data/units/unit_service.h"

#include <string>

#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TUnitService::TUnitService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config), model_item_(new TModelItem(device.Manager().Model(), this)) {
  model_item_->SetCaption("Units");
  model_item_->SetState(msVisible, false);
}

TUnitService::~TUnitService() { model_item_->Release(); }

void TUnitService::Startup(bool&) {
  // A repeated call passes through here without effect, so the item is never attached twice.
  if (GetServiceStatus() != ssStopped) return;
  Device().ModelItem().AddChild(*model_item_);
  SetServiceStatus(ssStarted);
}

void TUnitService::ShutDown(bool&) {
  if (GetServiceStatus() != ssStarted) return;
  Device().ModelItem().RemoveChild(*model_item_);
  SetServiceStatus(ssStopped);
}

// Unlike ShutDown, this does not look at the status and leaves the model tree alone.
void TUnitService::Kill() { SetServiceStatus(ssStopped); }

void TUnitService::LoadUnits(const TSLNamedCollection& module_definition) {
  if (!module_definition.Exists("Units")) return;
  const auto& records = As<TSLArray>(module_definition.GetObjWithName("Units"));
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    const auto& record = As<TSLDictionary>(records.GetObjAtIndex(i));
    // GetUnit builds the same decimal text from its argument, so UUID 300 is stored and sought as
    // "300".
    const std::string key = std::to_string(record.GetInteger("UUID"));
    if (units_.IndexOf(key) >= 0) continue;  // the module loaded first holds
    units_.Add(key, std::make_unique<TDeviceUnit>(record));
  }
}

const TDeviceUnit* TUnitService::GetUnit(int32_t uuid) const {
  const int32_t index = units_.IndexOf(std::to_string(uuid));
  return index < 0 ? nullptr : units_.Value(index).get();
}

}  // namespace tav
