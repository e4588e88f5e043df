#include "edition/table/zeb_data_interface.h"

#include "device/config/data_item.h"
#include "device/devices/device.h"
#include "device/info/execute_control.h"
#include "edition/loader/obj_loader_manager.h"
#include "edition/loader/object_loader.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_string.h"

namespace tav {

TZebDataInterface::TZebDataInterface(TZebService& service) : service_(service) {
  Name = kTypeName;
}

TZebDataInterface::~TZebDataInterface() = default;

void TZebDataInterface::GetItem(int32_t, TDataItem& item) const {
  // Named as the window names the table; a table without a name by its object's ("Untitled").
  const TZebTable& table = service_.Table();
  item.SetName(table.TableName.empty() ? table.Name() : table.TableName);
  item.SetPath("ZebService");
  item.SetType(kTypeName);
  item.SetVersion(TZebTable::kVersion);
}

void TZebDataInterface::Execute(TExecuteControl& control) {
  switch (control.StepType) {
    case dsExport:
      control.Item->Dictionary()->ReplaceObject("Data",
                                                service_.Table().SaveToDictionary().Get());
      break;
    case dsImport:
      Import(control);
      break;
    case dsBegin:
      service_.Provider().BeginUpdate();
      break;
    case dsEnd:
      service_.Provider().EndOfUpdate();
      break;
    default:
      break;
  }
}

// The table shows the file's table while the writer runs; one that could not be written gives
// way to the table shown before, which is no longer taken for the drive's: the writer may have
// written part of the file's.
void TZebDataInterface::Import(TExecuteControl& control) {
  const auto& stored = As<TSLDictionary>(control.Item->Dictionary()->GetObjWithName("Data"));
  if (!stored.Exists("Data")) throw Exception("TZebDataInterface: the item holds no table data");
  // What is said of the item names the table it holds, whatever an older file named the item.
  const auto& data = As<TSLDictionary>(stored.GetObjWithName("Data"));
  if (data.Exists("ZebTableName") && Is<TSLString>(data.GetObjWithName("ZebTableName")) &&
      !data.GetString("ZebTableName").empty()) {
    control.Item->SetName(data.GetString("ZebTableName"));
  }
  if (!ObjLoaderManager) throw EItemNotWritten("ObjsWriter does not exists.");
  // Without the drive the writer would wait for each of its requests to time out.
  if (service_.Device().DeviceType() == dtConnectionLost)
    throw EItemNotWritten("the connection to the drive is lost");
  TZebTable& table = service_.Table();
  const TRef<TSLDictionary> before = table.SaveToDictionary();
  As<TSLDictionary>(before->GetObjWithName("Info")).SetString("Name", table.Name());
  table.CreateOpen(control.Item->GetInfoDict(), data);
  if (!loader_) loader_ = ObjLoaderManager->CreateLoader();
  waiting_ = &control;
  before_ = before;
  control.Wait(this);
  loader_->Start(TZebTable::kTypeName, table.SaveToDictionary(),
                 [this](TObjectLoader& loader) { LoaderDone(loader); }, false,
                 service_.Device().Name());
}

void TZebDataInterface::LoaderDone(TObjectLoader& loader) {
  TExecuteControl* control = std::exchange(waiting_, nullptr);
  const TRef<TSLDictionary> before = std::exchange(before_, nullptr);
  if (!control) return;
  const bool written = loader.ErrorText().empty();
  if (!written) {
    service_.Table().CreateOpen(As<TSLDictionary>(before->GetObjWithName("Info")),
                                As<TSLDictionary>(before->GetObjWithName("Data")));
    control->StepFailed(loader.ErrorText());
  }
  service_.TableLoaded(written);
  control->Continue(this);
}

}  // namespace tav
