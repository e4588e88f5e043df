#pragma once

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"

namespace tav {

class TApplicationView;
class TDeviceManager;

// What the device tree window shows for the root "Project": the open devices by their display
// names. It fills when shown and after each update of the device manager's provider.
class TProjectInfoForm : public TForm {
 public:
  static constexpr int kDeviceImage = 121;

  TProjectInfoForm(TComponent* owner, TApplicationView& view, TDeviceManager& devices);

  TPanel* MainPanel;
  TListView* ListView;

  void UpdateView();

 private:
  void Activated();

  TApplicationView& view_;
  TDeviceManager& devices_;
  TServiceClient device_list_client_;
  TViewLink link_{view_, {&device_list_client_}};
};

}  // namespace tav
