/*
 * Lists the open devices with their state, and keeps the list current through two kinds of client.
 * The device manager's provider reports through device_list_client_, which rebuilds the status
 * clients and then the list; a status client only rebuilds the list. Both start on activation, and
 * deactivation drops the status clients and the rows.
 */
#include "app/forms/info/project_info_form.h"

#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/status/status_service.h"
#include "device/views/application_view.h"
#include "drive/control_panel/control_panel_service.h"

namespace tav {

TProjectInfoForm::TProjectInfoForm(TComponent* owner, TApplicationView& view,
                                   TDeviceManager& devices)
    : TForm(owner), view_(view), devices_(devices) {
  SetName("ProjectInfoForm");
  MainPanel = new TPanel(this);
  MainPanel->SetAlign(alClient);
  MainPanel->BevelOuter = bvNone;
  MainPanel->SetParent(this);
  ListView = new TListView(this);
  ListView->SetAlign(alClient);
  ListView->AddColumn("Name", 200);
  ListView->AddColumn("State", 300);
  ListView->SetParent(MainPanel);
  device_list_client_.OnUpdate = [this](TServiceClient&) {
    // The set of devices may have changed, so the status clients are renewed before the list is
    // drawn.
    WatchStatus();
    UpdateView();
  };

  view_.SetPanel(*MainPanel);
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] {
    ListView->Clear();
    status_clients_.clear();
  };
}

void TProjectInfoForm::Activated() {
  if (view_.ModelItem()) ListView->SetSmallImages(link_.Images());
  device_list_client_.Connect(devices_.Provider());
  WatchStatus();
  UpdateView();
}

void TProjectInfoForm::WatchStatus() {
  // Starting from none drops the clients of devices that are gone and keeps a device from getting
  // two.
  status_clients_.clear();
  for (int32_t i = 0; i < devices_.GetDeviceCount(); ++i) {
    TDevice& device = devices_.GetDeviceAtIndex(i);
    if (!device.HasService("StatusService")) continue;
    auto* status = dynamic_cast<TStatusService*>(&device.GetService("StatusService"));
    if (!status) continue;
    auto& client = *status_clients_.emplace_back(std::make_unique<TServiceClient>());
    // Only the list is redrawn here: WatchStatus would destroy the very client whose handler is
    // running.
    client.OnUpdate = [this](TServiceClient&) { UpdateView(); };
    client.Connect(status->Provider());
  }
}

// The State column shows a device's positions as its running control panel service last read
// them; the column holds both, as the list has no third. A drive whose connection is lost shows
// that instead: positions read before are not where it stands now.
void TProjectInfoForm::UpdateView() {
  ListView->BeginUpdate();
  ListView->Clear();
  for (int32_t i = 0; i < devices_.GetDeviceCount(); ++i) {
    TDevice& device = devices_.GetDeviceAtIndex(i);
    TListItem* item = ListView->Add();
    item->SetImageIndex(kDeviceImage);
    item->SetCaption(device.GetDisplayName());
    if (device.DeviceType() == dtConnectionLost) {
      item->AddSubItem("Connection lost");
      continue;
    }
    // Without the service, or with one that is not started, the row keeps its name and has no
    // state.
    if (!device.HasService("ControlPanelService")) continue;
    const auto& panel =
        dynamic_cast<const TControlPanelService&>(device.GetService("ControlPanelService"));
    if (panel.GetServiceStatus() == ssStarted) {
      // The actual position comes first: texts "10" and "12" show as "10, 12".
      item->AddSubItem(panel.ActualPositionText + ", " + panel.DemandPositionText);
    }
  }
  ListView->EndUpdate();
}

}  // namespace tav
