#pragma once

#include <cstdint>
#include <string>

#include "script/composites/sl_held_value.h"
#include "runtime/objects/ref_obj.h"
#include "script/text/sl_crypt_file.h"
#include "script/storage/sl_storage_object.h"

namespace tav {

// One script value in a file of its own, as script text, plain or enciphered. Reading detects
// the format and leaves the object in format ascii, so that writing it back writes plain text
// unless format eascii is chosen first. Writing goes to a temporary file that replaces the file
// only once it is complete.
class TSLFileStorageObject final : public TSLStorageObject {
 public:
  // Opens the file and reads it; an object opened before raises "<class> error: file storage
  // object already initialized".
  void Open(const std::string& name, TStorageAccess access, bool with_debug_info);
  // Prepares the file for Write only.
  void OpenForWrite(const std::string& name);

  std::string GetName() const override { return name_; }
  TStorageFormat GetFormat() const override { return format_; }
  void SetFormat(TStorageFormat format) override { format_ = format; }
  TSLObject* GetData() override { return data_.Get(); }
  void SetData(TSLObject* value) override { data_ = value; }
  // A failure leaves the data as it was.
  void Read() override;
  // A failure leaves the file as it was.
  void Write() override;

 private:
  void Prepare(const std::string& name, TStorageAccess access, bool with_debug_info);

  TRef<TSLCryptFile> file_;
  TStorageAccess access_ = saRead;
  std::string name_;
  TStorageFormat format_ = sfUnknown;
  bool with_debug_info_ = false;
  TSLHeldValue data_;
  uint16_t storage_id_ = 0;
};

}  // namespace tav
