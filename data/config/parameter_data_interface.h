#pragma once

#include <cstdint>
#include <string>

#include "device/config/data_interface.h"

namespace tav {

class TParameter;
class TParameterService;
class TParameterTreeData;

// The data interface "Parameters": one configuration-file item per top
// directory of a drive's parameter tree, filled and written back through the
// shared parameter tree data.
class TParameterDataInterface : public TDataInterface {
 public:
  explicit TParameterDataInterface(TParameterService& service);

  int32_t GetTypeCount() const override { return 1; }
  // "Parameters"; any other index raises "index out of bounds".
  std::string GetTypeName(int32_t index) const override;
  int32_t GetItemCount() const override;
  // Export: the item's top directory into its "ParameterTreeData"; import: that
  // dictionary into the tree. Each waits for the shared tree data and is called
  // once more when it is done; a tree data busy with another transfer, or a
  // read that failed, raises.
  void Execute(TExecuteControl& control) override;
  // "Type" "Parameters", "Version" 2, "Name" the caption of the top directory,
  // "Path" "Configuration".
  void GetItem(int32_t index, TDataItem& item) const override;

 private:
  void BeginExport(TExecuteControl& control);
  void BeginImport(TExecuteControl& control);
  static void RequireIdle(const TParameterTreeData& data, const char* operation);
  // The top directory the item names; none raises.
  TParameter& ItemDirectory(const TExecuteControl& control) const;

  TParameterService& service_;
  bool continuing_ = false;  // the second call of a step
};

}  // namespace tav
