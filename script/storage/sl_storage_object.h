#pragma once

#include <string>

#include "script/values/sl_object.h"
#include "script/text/storage_format.h"

namespace tav {

// One script value in a storage (a file, an archive entry, the clipboard), as a storage plug-in
// hands it out: Read decodes the value that GetData then gives; Write encodes the value given to
// SetData in the chosen format.
class TSLStorageObject : public TSLObject {
 public:
  virtual std::string GetName() const = 0;
  virtual TStorageFormat GetFormat() const = 0;
  virtual void SetFormat(TStorageFormat format) = 0;
  virtual TSLObject* GetData() = 0;
  virtual void SetData(TSLObject* value) = 0;  // retained
  virtual void Read() = 0;
  virtual void Write() = 0;
};

}  // namespace tav
