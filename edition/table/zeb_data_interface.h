#pragma once

#include <memory>
#include <string>

#include "device/config/data_interface.h"
#include "runtime/objects/ref_obj.h"

namespace tav {

class TObjectLoader;
class TSLDictionary;
class TZebService;

// The edition's position table as the item "ZebTable" of configuration files: an export stores
// the table's stored form, an import reloads the table from it and writes it to the drive
// through the object loader, the import waiting until the writer script has ended. A writer
// that is missing or fails, or a drive whose connection is lost, makes the item one that could
// not be written, with its error; the import goes on. A writer that failed leaves the table as
// it was before, not taken for the drive's (TZebService::TableRead) until it is read again.
class TZebDataInterface : public TDataInterface {
 public:
  static constexpr char kTypeName[] = "ZebTable";

  explicit TZebDataInterface(TZebService& service);
  ~TZebDataInterface() override;

  int32_t GetTypeCount() const override { return 1; }
  std::string GetTypeName(int32_t) const override { return kTypeName; }
  int32_t GetItemCount() const override { return 1; }
  void Execute(TExecuteControl& control) override;
  void GetItem(int32_t index, TDataItem& item) const override;

 private:
  void Import(TExecuteControl& control);
  void LoaderDone(TObjectLoader& loader);

  TZebService& service_;
  std::unique_ptr<TObjectLoader> loader_;
  TExecuteControl* waiting_ = nullptr;
  TRef<TSLDictionary> before_;  // the table the drive held, while the writer runs
};

}  // namespace tav
