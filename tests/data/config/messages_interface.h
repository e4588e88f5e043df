#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/config/data_interface.h"
#include "device/config/data_item.h"
#include "device/info/execute_control.h"

namespace tav::test {

// "Messages": one item, taken offline only; it notes the items it is given to
// write.
class MessagesInterface : public TDataInterface {
 public:
  MessagesInterface() {
    Name = "Messages";
    ImportFlags = kOffline;
  }
  int32_t GetTypeCount() const override { return 1; }
  std::string GetTypeName(int32_t) const override { return "Messages"; }
  int32_t GetItemCount() const override { return 1; }
  void Execute(TExecuteControl& control) override {
    if (control.StepType == dsExport) control.Item->Dictionary()->SetString("Text", "hello");
    if (control.StepType == dsImport) imported.push_back(control.Item->GetName());
  }
  void GetItem(int32_t, TDataItem& item) const override {
    item.SetType("Messages");
    item.SetVersion(1);
    item.SetName("All");
    item.SetPath("Configuration");
  }

  std::vector<std::string> imported;
};

}  // namespace tav::test
