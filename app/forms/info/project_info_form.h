#pragma once

#include <memory>
#include <vector>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"

namespace tav {

class TApplicationView;
class TDeviceManager;

// What the device tree window shows for the root "Project": the open devices by their display
// names. It fills when shown, after each update of the device manager's provider and whenever a
// drive's status changes, so that a drive lost or back shows at once.
class TProjectInfoForm : public TForm {
 public:
  static constexpr int kDeviceImage = 121;

  TProjectInfoForm(TComponent* owner, TApplicationView& view, TDeviceManager& devices);

  TPanel* MainPanel;
  TListView* ListView;

  void UpdateView();

 private:
  void Activated();
  // A client at the status service of every device that has one, and none else.
  void WatchStatus();

  TApplicationView& view_;
  TDeviceManager& devices_;
  std::vector<std::unique_ptr<TServiceClient>> status_clients_;
  TServiceClient device_list_client_;
  TViewLink link_{view_, {&device_list_client_}};
};

}  // namespace tav
