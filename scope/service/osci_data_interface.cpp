/*
 * Lets the configuration file list, save and restore a service's setups. GetItemCount and GetItem
 * describe them by index, while Execute takes one step per call and finds the setup by the item's
 * name. The service keeps the setups; the interface holds only a reference to it and must not
 * outlive it.
 */
#include "scope/service/osci_data_interface.h"

#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "runtime/exception.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"

namespace tav {

namespace {
const char kTypeName[] = "Oscilloscope";
}  // namespace

TOsciDataInterface::TOsciDataInterface(TOsciService& service, int32_t image_index)
    : service_(service) {
  Name = kTypeName;
  ImageIndex = image_index;
}

int32_t TOsciDataInterface::GetItemCount() const { return service_.GetClientCount(); }

void TOsciDataInterface::GetItem(int32_t index, TDataItem& item) const {
  // With three setups, 0 to 2 are valid.
  if (index < 0 || index >= service_.GetClientCount()) throw Exception("index out of bounds");
  item.SetName(service_.GetClient(index).Name);
  item.SetPath(kTypeName);
  item.SetType(kTypeName);
  item.SetVersion(1);
}

void TOsciDataInterface::Execute(TExecuteControl& control) {
  switch (control.StepType) {
    case dsExport: {
      const int32_t index = service_.IndexOfClient(control.Item->GetName());
      // An item without its recording would be written as if saved.
      if (index < 0) throw Exception("the setup no longer exists");
      control.Item->Dictionary()->ReplaceObject("Data",
                                                service_.GetClient(index).SaveRecording().Get());
      break;
    }
    case dsImport:
      service_.CreateClient(
          control.Item->GetName(),
          &As<TSLNamedCollection>(control.Item->Dictionary()->GetObjWithName("Data")), true);
      break;
    case dsBegin:
      // Needs its matching dsEnd, with the item steps between them.
      service_.Provider().BeginUpdate();
      break;
    case dsEnd:
      service_.Provider().EndOfUpdate();
      break;
    default:
      break;
  }
}

}  // namespace tav
