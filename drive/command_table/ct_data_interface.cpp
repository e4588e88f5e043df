/*
 * Carries a service's command table out to a configuration file and back in. Execute is called
 * with a step type: the begin step clears the earlier outcome and opens an update group at the
 * service's provider, an import loads the table, and the end step goes to Finish. The first pass
 * of Finish suspends the import and requests the download; DownloadDone keeps the result and
 * continues the import. The second pass closes the group and reports a failed download.
 */
#include "drive/command_table/ct_data_interface.h"

#include <utility>

#include "device/config/data_item.h"
#include "device/devices/device.h"
#include "device/info/execute_control.h"
#include "drive/command_table/command_table_service.h"
#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TCTDataInterface::TCTDataInterface(TCommandTableService& service) : service_(service) {
  Name = TCommandTableService::kTypeName;
  ImageIndex = TCommandTableService::kImageIndex;
}

void TCTDataInterface::GetItem(int32_t, TDataItem& item) const {
  item.SetType(Name);
  item.SetVersion(TCommandTableService::kVersion);
  item.SetName(Name);
  item.SetPath(Name);
}

void TCTDataInterface::Execute(TExecuteControl& control) {
  switch (control.StepType) {
    case dsExport: {
      // An unconfirmed export item keeps the file from being written.
      if (!service_.ConfirmExport()) throw Exception("the export was stopped");
      const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
      service_.BuildDataDict(*data);
      control.Item->Dictionary()->SetObjWithName("Data", data.Get());
      break;
    }
    case dsImport:
      service_.LoadFromConfiguration(
          As<TSLDictionary>(control.Item->Dictionary()->GetObjWithName("Data")));
      // Set after the load has returned, so a load that throws leaves loaded_ false and no
      // download follows.
      loaded_ = true;
      loaded_item_ = control.Item->GetName();
      control.Repeat = false;
      break;
    case dsBegin:
      loaded_ = false;
      download_error_.clear();
      if (!group_open_) {
        group_open_ = true;
        service_.Provider().BeginUpdate();
      }
      break;
    case dsEnd:
      Finish(control);
      break;
    default:
      break;
  }
}

// A drive that the device has, online or with its connection lost, gets the table; the service
// refuses a lost one at once.
void TCTDataInterface::Finish(TExecuteControl& control) {
  const TDeviceType type = service_.Device().DeviceType();
  if (!control.Repeat && loaded_ && (type == dtOnline || type == dtConnectionLost)) {
    loaded_ = false;
    // The wait and Repeat must be in place before the request, because a refusal can call
    // DownloadDone before the request returns.
    waiting_ = &control;
    control.Wait(this);
    control.Repeat = true;
    service_.RequestDownloadWhenIdle(false,
                                     [this](const std::string& error) { DownloadDone(error); });
    return;
  }
  control.Repeat = false;
  // The group is closed ahead of the throw, so a failed download does not leave the provider in an
  // open update.
  EndGroup();
  if (!download_error_.empty())
    throw EItemNotWritten(std::exchange(download_error_, {}), {loaded_item_});
}

void TCTDataInterface::EndGroup() {
  if (!group_open_) return;
  group_open_ = false;
  service_.Provider().EndOfUpdate();
}

void TCTDataInterface::DownloadDone(const std::string& error) {
  download_error_ = error;
  TExecuteControl* control = waiting_;
  waiting_ = nullptr;
  if (control) control->Continue(this);
}

}  // namespace tav
