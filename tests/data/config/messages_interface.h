#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/config/data_interface.h"
#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "runtime/exception.h"

namespace tav::test {

// "Messages": one item, taken offline only; it notes the items it is given to
// write, notes that its item was exported, refuses an export of its item with the refusal's text
// when one is set, and raises the read failure's text when its item is exported while one is set.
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
    if (control.StepType == dsExport) read = true;
    if (control.StepType == dsExport && !read_failure.empty()) throw Exception(read_failure);
    if (control.StepType == dsExport) control.Item->Dictionary()->SetString("Text", "hello");
    if (control.StepType == dsImport) imported.push_back(control.Item->GetName());
  }
  void GetItem(int32_t, TDataItem& item) const override {
    item.SetType("Messages");
    item.SetVersion(1);
    item.SetName("All");
    item.SetPath("Configuration");
  }

  std::string ExportRefusal(const std::vector<int32_t>& chosen, bool) const override {
    return chosen.empty() ? "" : refusal;
  }

  std::vector<std::string> imported;
  std::string refusal;
  std::string read_failure;
  bool read = false;  // its item was exported
};

}  // namespace tav::test
