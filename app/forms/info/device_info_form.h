#pragma once

#include <memory>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"

namespace tav {

class TApplicationView;
class TDevice;
class TParameter;
class TParameterService;

// What the device tree window shows for a device's own node: the device's identification
// parameters (name, type, serial and firmware texts) as its parameter service holds them,
// refilled after each update of the service's provider. The list's selection shows in the
// property inspector; a double click opens the parameter's directory.
class TDeviceInfoForm : public TForm {
 public:
  // The parameters listed, in this order.
  static constexpr int32_t kUPIDs[] = {1020, 1000, 1010, 1040, 1050, 1060, 1120, 1180, 1240};

  TDeviceInfoForm(TComponent* owner, TApplicationView& view);

  TPanel* MainPanel;
  TListView* ListView;  // each item's Data is its parameter

  void FillList();

 private:
  void Activated();
  void Deactivated();
  void ListViewChange();
  void ListViewDblClick();
  // The device of the node shown; nullptr when inactive.
  TDevice* Device() const;

  TApplicationView& view_;
  TServiceClient client_;
  TViewLink link_{view_, {&client_}};
  TParameterService* service_ = nullptr;
};

}  // namespace tav
