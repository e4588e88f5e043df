#pragma once

#include <string>

#include "script/composites/sl_held_value.h"
#include "runtime/objects/ref_obj.h"
#include "script/storage/sl_storage_object.h"

namespace tav {

// The script value on the application's clipboard. Plain script text only.
class TSLClipboardStorageObject final : public TSLStorageObject {
 public:
  std::string GetName() const override;
  TStorageFormat GetFormat() const override { return sfASCII; }
  // Any format but ascii raises "<class>.SetFormat: format sfEASCII is currently not supported".
  void SetFormat(TStorageFormat format) override;
  TSLObject* GetData() override { return data_.Get(); }
  void SetData(TSLObject* value) override { data_ = value; }
  // Takes the value that was placed on the clipboard; raises "<class>.Read: clipboard is empty"
  // when there is none.
  void Read() override;
  // Replaces what the clipboard holds by the value.
  void Write() override;

 private:
  TSLHeldValue data_;
};

}  // namespace tav
