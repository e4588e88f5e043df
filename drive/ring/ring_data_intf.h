#pragma once

#include <cstdint>
#include <string>

#include "device/config/data_interface.h"

namespace tav {

class TRingService;
class TSLDictionary;

// The one configuration-file item of a ring service's list. Loaded into offline devices only. An
// export of an online device reads the ring first and saves the list once the read has ended; a
// read that failed raises its reason instead.
class TRingDataIntf : public TDataInterface {
 public:
  int32_t GetTypeCount() const override { return 1; }
  // The type name; any other index raises "index out of bounds".
  std::string GetTypeName(int32_t index) const override;
  int32_t GetItemCount() const override { return 1; }
  void Execute(TExecuteControl& control) override;
  void GetItem(int32_t index, TDataItem& item) const override;

 protected:
  TRingDataIntf(TRingService& service, const std::string& type_name, const std::string& item_name,
                int32_t image_index);

  // The list in its stored form into data, and back.
  virtual void Save(TSLDictionary& data) const = 0;
  virtual void Load(const TSLDictionary& data) = 0;

 private:
  TRingService& service_;
  std::string item_name_;
};

}  // namespace tav
