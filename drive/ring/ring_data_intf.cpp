/*
 * Exports and imports a ring service's list as the "Data" dictionary of one configuration item. An
 * online export takes two passes through Execute, with Repeat carrying the state between them: the
 * first starts the read, the second saves. Derived classes supply the stored form through Save and
 * Load.
 */
#include "drive/ring/ring_data_intf.h"

#include <utility>

#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "drive/ring/ring_service.h"
#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TRingDataIntf::TRingDataIntf(TRingService& service, const std::string& type_name,
                             const std::string& item_name, int32_t image_index)
    : service_(service), item_name_(item_name) {
  Name = type_name;
  ImageIndex = image_index;
  ImportFlags = kOffline;
}

std::string TRingDataIntf::GetTypeName(int32_t index) const {
  if (index != 0) throw Exception("index out of bounds");
  return Name;
}

void TRingDataIntf::GetItem(int32_t index, TDataItem& item) const {
  if (index != 0) throw Exception("index out of bounds");
  item.SetType(Name);
  item.SetVersion(1);
  item.SetName(item_name_);
  item.SetPath(Name);
}

void TRingDataIntf::Execute(TExecuteControl& control) {
  if (control.StepType == dsExport) {
    // Offline, or with a zero RingInfoByte, no read is started and the list is saved as it stands
    // in a single pass.
    if (!control.Repeat && service_.DeviceOnline() && service_.Ring().RingInfoByte != 0) {
      control.Repeat = true;
      service_.ReadRingForExport(control);
      return;
    }
    // Resetting Repeat ends the repetition, and its old value tells whether this export did a
    // read. A failure text is thus heeded only after such a read.
    const bool read = std::exchange(control.Repeat, false);
    // The list as it was before is not the drive's: the export names the item as not read.
    if (read && !service_.ExportReadFailure().empty())
      throw Exception(service_.ExportReadFailure());
    const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
    Save(*data);
    control.Item->Dictionary()->SetObjWithName("Data", data.Get());
  } else if (control.StepType == dsImport && !service_.DeviceOnline()) {
    Load(As<TSLDictionary>(control.Item->Dictionary()->GetObjWithName("Data")));
  }
}

}  // namespace tav
