#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/config/data_interface.h"

namespace tav {

class TCurve;
class TCurveService;

// The curve service's configuration-file items "Curves": the edit list's curves, then the
// download list's. A download-list curve is saved with "Downloaded" true, which tells on import
// which list it goes back to. An import that brings download-list curves to a drive ends with a
// download of the new list; a download that failed, or a drive whose connection is lost, makes
// those curves items not written.
class TCurveDataInterface : public TDataInterface {
 public:
  explicit TCurveDataInterface(TCurveService& service);

  int32_t GetTypeCount() const override { return 1; }
  std::string GetTypeName(int32_t) const override { return "Curves"; }
  int32_t GetItemCount() const override;
  void Execute(TExecuteControl& control) override;
  void GetItem(int32_t index, TDataItem& item) const override;
  // "Help Curve" for the edit list's items, "Download Curve" for the download list's.
  std::string GetItemGroup(int32_t index) const override;
  // Download curves go out only as the drive holds them (online) or with IDs that tell them
  // apart (offline).
  std::string ExportRefusal(const std::vector<int32_t>& chosen, bool online) const override;

 private:
  // The curve of item number index; nullptr outside.
  const TCurve* ItemCurve(int32_t index) const;
  void Save(TExecuteControl& control);
  void AskToClearEditList();
  void Load(TExecuteControl& control);
  void Finish(TExecuteControl& control);

  TCurveService& service_;
  int32_t next_item_ = 0;
  bool ask_to_clear_edit_list_ = false;
  bool download_list_replaced_ = false;
  std::vector<std::string> download_items_;  // the names of the download-list items loaded
  std::string download_error_;               // of the import's download
};

}  // namespace tav
