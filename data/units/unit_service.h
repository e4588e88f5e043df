#pragma once

#include <cstdint>
#include <memory>

#include "data/units/device_unit.h"
#include "device/services/device_service.h"
#include "device/services/service_provider.h"
#include "runtime/objects/name_index.h"

namespace tav {

class TModelItem;

// The device service "UnitService": the device units that the module definitions of one drive
// declare, handed out by UUID to its parameters, variables and tool windows. The parameter
// service fills it while it loads the drive's trees. It needs no other service.
class TUnitService : public TDeviceService {
 public:
  TUnitService(TDevice& device, TSLNamedCollection& config);
  ~TUnitService() override;

  // When Stopped: its hidden item "Units" goes under the device's item; Started in one step.
  void Startup(bool& busy) override;
  // When Started: the item leaves the device's item; Stopped in one step.
  void ShutDown(bool& busy) override;
  void Kill() override;

  // Adds the device units of the definition's "Units" (none without it), in order; a UUID held
  // already keeps its first unit. A record with a missing or ill-typed key raises the
  // dictionary's error; the units added before it stay.
  void LoadUnits(const TSLNamedCollection& module_definition);
  // The unit of the UUID, or nullptr when the drive has none.
  const TDeviceUnit* GetUnit(int32_t uuid) const;

  TModelItem& ModelItem() const { return *model_item_; }
  TServiceProvider& Provider() { return provider_; }

 private:
  TNameIndex<std::unique_ptr<TDeviceUnit>> units_;  // by the decimal text of the UUID
  TModelItem* model_item_;                          // owned by the model tree
  TServiceProvider provider_{this};
};

}  // namespace tav
