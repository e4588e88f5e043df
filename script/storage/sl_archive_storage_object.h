#pragma once

#include <string>

#include "script/composites/sl_held_value.h"
#include "runtime/objects/ref_obj.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_storage_object.h"

namespace tav {

class TSLArchiveEntry;

// One entry of an archive as a storage object. Its data is decoded when first asked for;
// writing it writes the whole archive. Asked for positions when the archive was opened without,
// it hands out a copy decoded with them: the archive's value may already run elsewhere.
class TSLArchiveStorageObject final : public TSLStorageObject {
 public:
  // Takes the archive from the archive manager and adds the entry when it is not there yet.
  // An object opened before raises "<class> error: archive storage object already initialized".
  void Open(const std::string& name, const std::string& archive_file, const std::string& entry_name,
            bool debug_info);

  std::string GetName() const override { return storage_name_; }
  TStorageFormat GetFormat() const override;
  void SetFormat(TStorageFormat format) override;
  TSLObject* GetData() override;
  void SetData(TSLObject* value) override;
  void Read() override;  // only checks that the entry is there
  void Write() override;

 private:
  // The entry, looked up anew each time; "<class>.<operation>: object not initialized" before
  // Open.
  TSLArchiveEntry& Entry(const char* operation) const;

  TRef<TSLArchive> archive_;
  bool debug_info_ = false;
  TSLHeldValue positioned_copy_;
  std::string entry_name_;
  std::string storage_name_;
};

}  // namespace tav
