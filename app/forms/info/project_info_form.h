#pragma once

#include "device/services/service_client.h"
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
  ~TProjectInfoForm() override;

  TPanel* MainPanel;
  TListView* ListView;

  void UpdateView();

 private:
  void ViewNotify(int code);

  TApplicationView& view_;
  TDeviceManager& devices_;
  TServiceClient device_list_client_;
};

}  // namespace tav
