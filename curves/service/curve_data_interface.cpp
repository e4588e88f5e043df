/*
 * Moves the curves of the edit list and the download list to and from a configuration file.
 * Execute is called step by step: dsBegin resets the state and opens an update, dsExport and
 * dsImport handle one item per call, and dsEnd closes the update, after a download where one is
 * needed. The member variables carry the state between these calls. Items are numbered with the
 * edit list first, so an index below GetHelpCurveCount means an edit curve.
 */
#include "curves/service/curve_data_interface.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "curves/data/curve.h"
#include "curves/service/curve_service.h"
#include "curves/types/curve_manager.h"
#include "device/config/data_item.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/info/execute_control.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TCurveDataInterface::TCurveDataInterface(TCurveService& service) : service_(service) {
  Name = "Curves";
}

int32_t TCurveDataInterface::GetItemCount() const {
  return service_.GetHelpCurveCount() + service_.GetDownloadCurveCount();
}

// With 3 edit curves, index 2 is the last of them and index 4 is download curve 1.
const TCurve* TCurveDataInterface::ItemCurve(int32_t index) const {
  const int32_t edit_count = service_.GetHelpCurveCount();
  return index < edit_count ? service_.GetHelpCurve(index)
                            : service_.GetDownloadCurve(index - edit_count);
}

void TCurveDataInterface::GetItem(int32_t index, TDataItem& item) const {
  const TCurve* curve = ItemCurve(index);
  item.SetName(curve ? curve->Name() : "");
  item.SetPath("Curves");
  item.SetType(GetTypeName(0));
  item.SetVersion(static_cast<int32_t>(
      CurveManager && CurveManager->CurveVersion() ? *CurveManager->CurveVersion()
                                                     : TCurve::kVersion));
}

std::string TCurveDataInterface::GetItemGroup(int32_t index) const {
  return index < service_.GetHelpCurveCount() ? "Help Curve" : "Download Curve";
}

void TCurveDataInterface::Execute(TExecuteControl& control) {
  switch (control.StepType) {
    case dsBegin:
      // Finish ends this update, so each dsBegin needs its dsEnd.
      service_.Provider().BeginUpdate();
      next_item_ = 0;
      ask_to_clear_edit_list_ = true;
      download_list_replaced_ = false;
      download_items_.clear();
      download_error_.clear();
      break;
    case dsExport:
      Save(control);
      break;
    case dsCheck:
      AskToClearEditList();
      break;
    case dsImport:
      Load(control);
      break;
    case dsEnd:
      Finish(control);
      break;
    default:
      break;
  }
}

// An empty result allows the export. Choosing a single download curve is enough to start the
// checks, which ask the service without passing on the choice.
std::string TCurveDataInterface::ExportRefusal(const std::vector<int32_t>& chosen,
                                               bool online) const {
  const bool download_curves =
      std::any_of(chosen.begin(), chosen.end(),
                  [this](int32_t index) { return index >= service_.GetHelpCurveCount(); });
  if (!download_curves) return {};
  if (online && !service_.AllCurvesDownloaded()) {
    return "The curves in the download window are not downloaded in the controller!\r"
           "Download the curves into the controller before you export the configuration!";
  }
  if (!online && !service_.CurveIDsUnique()) {
    return "Curve ID must be unique. One or more IDs are used more than once in the download "
           "window!\rPlease give correct IDs or remove not used curves before you export the "
           "configuration!";
  }
  return {};
}

void TCurveDataInterface::Save(TExecuteControl& control) {
  while (next_item_ < GetItemCount() && !IsItemSelected(next_item_)) ++next_item_;
  const TCurve* curve = ItemCurve(next_item_);
  // Steps on before the check below, so a call after the exception goes on with the next item.
  ++next_item_;
  // An item without its curve would be written as if saved.
  if (!curve) throw Exception("the curve no longer exists");
  const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
  curve->SaveData(*data);
  // The flag goes into the saved copy only: the live curve is no more in the drive than before.
  if (next_item_ > service_.GetHelpCurveCount()) {
    // next_item_ is already one past this item: with 3 edit curves, item 2 makes it 3, while item
    // 3, the first download curve, makes it 4.
    As<TSLDictionary>(data->GetObjWithName("Info")).SetBoolean("Downloaded", true);
  }
  control.Item->Dictionary()->SetObjWithName("Data", data.Get());
}

// The flag is cleared before the question, so the user is asked at most once per import, whatever
// the answer. An empty edit list needs no question.
void TCurveDataInterface::AskToClearEditList() {
  if (!ask_to_clear_edit_list_) return;
  ask_to_clear_edit_list_ = false;
  if (service_.GetHelpCurveCount() == 0) return;
  if (AskMessageDlg("Delete all curves in the help window before add the new curves from file?",
                    mtConfirmation, mbYesNo) != mrYes) {
    return;
  }
  while (service_.GetHelpCurveCount() > 0) service_.DeleteEditCurve(*service_.GetHelpCurve(0));
}

void TCurveDataInterface::Load(TExecuteControl& control) {
  control.Repeat = false;
  // The transfer empties the file's composites once the import ends: the curve keeps a copy.
  const TRef<TSLDictionary> data =
      As<TSLDictionary>(control.Item->Dictionary()->GetObjWithName("Data")).Copy();
  auto curve = std::make_unique<TCurve>(service_.Device().Manager().Model(),
                                        control.Item->GetInfoDict(), *data);
  // The saved flag picks the list. Edit curves are added at the end, which keeps the order of the
  // file.
  if (!curve->GetDownloaded()) {
    service_.InsertEditCurve(std::move(curve), service_.GetHelpCurveCount());
    return;
  }
  // The first download curve of an import empties the old list and later ones are added to it. An
  // import of edit curves alone leaves the list as it is, and Finish then starts no download.
  if (!download_list_replaced_) {
    download_list_replaced_ = true;
    while (service_.GetDownloadCurveCount() > 0) {
      std::unique_ptr<TCurve> old = service_.TakeDownloadCurve(*service_.GetDownloadCurve(0));
      old->SetDownloaded(false);
    }
  }
  // The flag has done its work as a list marker; the curve has yet to be downloaded to this drive.
  curve->SetDownloaded(false);
  service_.InsertDownloadCurve(std::move(curve), service_.GetDownloadCurveCount());
  download_items_.push_back(control.Item->GetName());
}

// A drive that the device has, online or with its connection lost, gets the new list; the
// service refuses a lost one at once.
void TCurveDataInterface::Finish(TExecuteControl& control) {
  // Runs twice when a download is needed. The first call starts it and returns with Repeat set;
  // the second finds Repeat set, skips the download and finishes.
  const TDeviceType type = service_.Device().DeviceType();
  if (!control.Repeat && download_list_replaced_ &&
      (type == dtOnline || type == dtConnectionLost)) {
    // Wait and Repeat come before StartDownload, because the callback may run inside that call.
    // The callback holds control by reference, so control has to live until then.
    control.Wait(this);
    control.Repeat = true;
    service_.StartDownload(false, [this, &control](TCurveService& service) {
      download_error_ = service.DownloadError();
      control.Continue(this);
    });
    return;
  }
  control.Repeat = false;
  // The update is closed before the exception, so a failed download does not leave it open.
  service_.Provider().EndOfUpdate();
  if (!download_error_.empty())
    throw EItemNotWritten(std::exchange(download_error_, {}), download_items_);
}

}  // namespace tav
