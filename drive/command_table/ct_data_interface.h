#pragma once

#include <cstdint>
#include <string>

#include "device/config/data_interface.h"

namespace tav {

class TCommandTableService;

// The configuration-file item "Command Table" of a command table service. A table loaded into an
// online drive is downloaded at the end of the import, which waits for the download to end; a
// download that failed, or a drive whose connection is lost, makes the item one not written.
class TCTDataInterface final : public TDataInterface {
 public:
  explicit TCTDataInterface(TCommandTableService& service);

  int32_t GetTypeCount() const override { return 1; }
  std::string GetTypeName(int32_t) const override { return Name; }
  int32_t GetItemCount() const override { return 1; }
  void Execute(TExecuteControl& control) override;
  void GetItem(int32_t index, TDataItem& item) const override;

  bool Loaded() const { return loaded_; }

 private:
  void Finish(TExecuteControl& control);
  // The end of the import's download continues the import.
  void DownloadDone(const std::string& error);
  void EndGroup();

  TCommandTableService& service_;
  TExecuteControl* waiting_ = nullptr;
  bool loaded_ = false;
  std::string loaded_item_;     // the name of the item loaded
  std::string download_error_;  // of the import's download
  bool group_open_ = false;
};

}  // namespace tav
