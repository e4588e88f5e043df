/*
 * Fills a two-column list with the captions and values of a fixed set of a device's parameters,
 * shown through a view of the device tree. Activation looks up the device's parameter service,
 * connects client_ to its provider and fills the list; each later update runs FillList again. The
 * rows carry bare parameter pointers that the selection and double click handlers read back, so
 * deactivation empties the list together with service_.
 */
#include "app/forms/info/device_info_form.h"

#include <exception>
#include <string>

#include "data/parameters/parameter_service.h"
#include "data/parameters/types/enum_parameters.h"
#include "data/parameters/types/string_parameter.h"
#include "device/devices/device.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"

namespace tav {

namespace {

// The Value of a listed parameter; false for a parameter of another type. A value not read
// (yet) shows empty, so that the rest of the list still fills.
bool ValueText(const TParameter& parameter, std::string& text) {
  try {
    if (dynamic_cast<const TStringParameter*>(&parameter)) {
      text = parameter.GetStringValue();
      return true;
    }
    if (const auto* enumeration = dynamic_cast<const TEnumDir16Parameter*>(&parameter)) {
      const TParameter* child = enumeration->GetSelectedChild();
      // An enumeration with no child selected also gives an empty text, so its row stays in the
      // list.
      text = child ? child->Caption() : "";
      return true;
    }
  } catch (const std::exception&) {
    text.clear();
    return true;
  }
  return false;
}

}  // namespace

TDeviceInfoForm::TDeviceInfoForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("DeviceInfoForm");
  MainPanel = new TPanel(this);
  MainPanel->SetAlign(alClient);
  MainPanel->BevelOuter = bvNone;
  MainPanel->SetParent(this);
  ListView = new TListView(this);
  ListView->SetAlign(alClient);
  ListView->AddColumn("Name", 200);
  ListView->AddColumn("Value", 300);
  ListView->SetParent(MainPanel);
  ListView->OnSelectItem = [this](TComponent&, TListItem*, bool) { ListViewChange(); };
  ListView->OnDblClick = [this](TComponent&) { ListViewDblClick(); };

  view_.SetPanel(*MainPanel);
  client_.OnUpdate = [this](TServiceClient&) { FillList(); };
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
}

TDevice* TDeviceInfoForm::Device() const { return link_.Data<TDevice>(); }

void TDeviceInfoForm::Activated() {
  TDevice* device = Device();
  if (!device) return;
  if (device->HasService("ParameterService")) {
    // A service of another type casts to nullptr; then nothing is connected and the list stays
    // empty.
    service_ = dynamic_cast<TParameterService*>(&device->GetService("ParameterService"));
  }
  if (service_) {
    client_.Connect(service_->Provider());
    FillList();
  }
  TViewLink::Inspect(*device);
  MainPanel->SetVisible(false);
  MainPanel->SetVisible(true);
}

void TDeviceInfoForm::Deactivated() {
  // With service_ null, FillList returns at once, so a late update cannot refill the list.
  service_ = nullptr;
  ListView->Clear();
  if (PropertyInspector) PropertyInspector->Clear();
}

void TDeviceInfoForm::FillList() {
  if (!service_) return;
  ListView->BeginUpdate();
  ListView->Clear();
  for (const int32_t upid : kUPIDs) {
    TParameter* parameter = service_->GetParameter(upid);
    std::string value;
    // A parameter that is missing, or neither a string nor a TEnumDir16Parameter, gets no row. Row
    // numbers therefore need not match the indices of kUPIDs.
    if (!parameter || !ValueText(*parameter, value)) continue;
    TListItem* item = ListView->Add();
    item->SetCaption(parameter->Caption());
    item->AddSubItem(value);
    item->Data = parameter;
  }
  ListView->EndUpdate();
}

void TDeviceInfoForm::ListViewChange() {
  if (!PropertyInspector || !ListView->Selected()) return;
  // The cast relies on FillList, which stores a TParameter in the Data of each row it adds.
  auto* parameter = static_cast<TParameter*>(ListView->Selected()->Data);
  PropertyInspector->ShowProperties(*parameter, parameter->Properties());
}

void TDeviceInfoForm::ListViewDblClick() {
  const TListItem* selected = ListView->Selected();
  TEntryItem* entry = view_.Entry();
  const TDevice* device = Device();
  if (!selected || !entry || !device) return;
  const auto* parameter = static_cast<const TParameter*>(selected->Data);
  // For a device shown as "Drive 1" and a path name "Info" the path is Project:\\Drive
  // 1\Parameters\Info.
  entry->Manager().SelectPath("Project:\\\\" + device->GetDisplayName() + "\\Parameters\\" +
                              parameter->GetPathName());
}

}  // namespace tav
