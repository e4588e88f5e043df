/*
 * Starts a curve service on the first device, fills its two lists and passes its curves through
 * the data interface as a configuration file would. Export and Import follow the same order of
 * calls: one begin step, the steps of each item, one end step. StartAs replaces the service, so
 * references to curves of the earlier one must not be used afterwards.
 */
#include "tests/curves/curve_service_fixture.h"

#include "curves/service/curve_data_interface.h"
#include "device/config/data_item.h"
#include "device/devices/device.h"
#include "device/info/execute_control.h"

namespace tav::test {

CurveServiceFixture::CurveServiceFixture() {
  application_.SetDialogs(&dialogs_);
  AnswerBoxes();
  wizard_ = std::make_unique<TWizardForm>(nullptr);
  // The global only borrows the form; wizard_ owns it.
  WizardForm = wizard_.get();
  StartAs("SERVICE");
}

CurveServiceFixture::~CurveServiceFixture() {
  // wizard_ is declared after service_ and would be destroyed first by default. The explicit order
  // keeps the form alive until the service is gone.
  service_.reset();
  wizard_.reset();
}

void CurveServiceFixture::StartAs(const std::string& user) {
  // The old service goes before the new one is made for the same drive, and the user name is set
  // before the new one is constructed.
  service_.reset();
  TDevice& drive = manager_.GetDeviceAtIndex(0);
  drive.SetDeviceVar("UserName", user);
  config_->SetString("Caption", "Curves");
  config_->SetBoolean("Visible", true);
  service_ = std::make_unique<TCurveService>(drive, *config_);
  bool busy = false;
  // Startup advances the service in steps; the limit of ten keeps a service that never gets to
  // ssStarted from looping forever.
  for (int step = 0; step < 10 && service_->GetServiceStatus() < ssStarted; ++step) {
    service_->Startup(busy);
  }
}

TCurve& CurveServiceFixture::AddCurve(const std::string& name, int64_t id, bool download,
                                     bool downloaded) {
  std::unique_ptr<TCurve> curve = NewCurve();
  curve->SetName(name);
  curve->SetCurveName(name);
  curve->SetID(id);
  curve->SetDataTypeSize(4);
  for (int64_t raw : {0, 100, -7}) curve->AddRawValue(raw);
  curve->SetDownloaded(downloaded);
  if (downloaded) curve->ClearChanged();
  // Taken before the move, so the caller can still reach the curve once the list owns it.
  TCurve& added = *curve;
  if (download) {
    service_->InsertDownloadCurve(std::move(curve), service_->GetDownloadCurveCount());
  } else {
    service_->InsertEditCurve(std::move(curve), service_->GetHelpCurveCount());
  }
  return added;
}

CurveServiceFixture::Names CurveServiceFixture::EditNames() const {
  Names names;
  for (int32_t i = 0; i < service_->GetHelpCurveCount(); ++i) {
    names.push_back(service_->GetHelpCurve(i)->Name());
  }
  return names;
}

CurveServiceFixture::Names CurveServiceFixture::DownloadNames() const {
  Names names;
  for (int32_t i = 0; i < service_->GetDownloadCurveCount(); ++i) {
    names.push_back(service_->GetDownloadCurve(i)->Name());
  }
  return names;
}

std::vector<TRef<TSLDictionary>> CurveServiceFixture::Export(
  const std::vector<bool>& selected) {
  TCurveDataInterface& curves = service_->DataInterface();
  curves.ClearItemSelection();
  for (bool on : selected) curves.AddItemSelection(on ? "TRUE" : "FALSE");
  std::vector<TRef<TSLDictionary>> items;
  TExecuteControl control;
  control.StepType = dsBegin;
  curves.Execute(control);
  for (int32_t i = 0; i < curves.GetItemCount(); ++i) {
    // selected is read by item index, so it needs an entry for each item, edit curves first and
    // download curves after them.
    if (!selected[static_cast<size_t>(i)]) continue;
    TDataItem item;
    item.InitDictionary();
    curves.GetItem(i, item);
    control.Item = &item;
    control.StepType = dsExport;
    curves.Execute(control);
    items.push_back(item.Dictionary());
  }
  // The last item was local to the loop body, so the pointer to it is cleared before the end step.
  control.Item = nullptr;
  control.StepType = dsEnd;
  curves.Execute(control);
  return items;
}

void CurveServiceFixture::Import(const std::vector<TRef<TSLDictionary>>& items) {
  TCurveDataInterface& curves = service_->DataInterface();
  TExecuteControl control;
  control.StepType = dsBegin;
  curves.Execute(control);
  for (const TRef<TSLDictionary>& stored : items) {
    TDataItem item;
    item.SetDictionary(stored.Get());
    control.Item = &item;
    // Each item is checked and then imported before the next one is touched.
    control.StepType = dsCheck;
    curves.Execute(control);
    control.StepType = dsImport;
    curves.Execute(control);
  }
  control.Item = nullptr;
  control.StepType = dsEnd;
  curves.Execute(control);
}

}  // namespace tav::test
