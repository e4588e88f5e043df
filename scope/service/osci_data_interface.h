#pragma once

#include <cstdint>
#include <string>

#include "device/config/data_interface.h"

namespace tav {

class TOsciService;

// The data interface "Oscilloscope": one configuration-file item per setup, its "Data" the
// setup's recording dictionary. An import makes a setup of the item's name and data.
class TOsciDataInterface : public TDataInterface {
 public:
  // The image of the service's entry.
  TOsciDataInterface(TOsciService& service, int32_t image_index);

  int32_t GetTypeCount() const override { return 1; }
  std::string GetTypeName(int32_t) const override { return "Oscilloscope"; }
  int32_t GetItemCount() const override;
  // Export: the setup named like the item, when there is one; import: a setup of the item. The
  // provider's update bracket spans the whole operation.
  void Execute(TExecuteControl& control) override;
  // "Name" the setup's, "Path" and "Type" "Oscilloscope", "Version" 1; an index without setup
  // raises "index out of bounds".
  void GetItem(int32_t index, TDataItem& item) const override;

 private:
  TOsciService& service_;
};

}  // namespace tav
