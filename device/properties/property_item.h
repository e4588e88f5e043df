#pragma once

#include <string>

#include "device/properties/property_object.h"

namespace tav {

class TPropertyList;

// One named property that the property inspector shows and edits. It holds no value: it reads
// and writes the value on the object handed to it.
class TPropertyItem {
 public:
  TPropertyItem(TPropertyList& owner, std::string name);
  virtual ~TPropertyItem() = default;
  TPropertyItem(const TPropertyItem&) = delete;
  TPropertyItem& operator=(const TPropertyItem&) = delete;

  // Writes the property of object from a text.
  virtual void SetValue(TPropertyObject& object, const std::string& text) = 0;
  // Reads the property of object as a text.
  virtual std::string GetValue(TPropertyObject& object) const = 0;
  virtual bool IsReadOnly() const = 0;

  const std::string& Name() const { return name_; }
  TPropertyList& Owner() const { return owner_; }
  // Caption, or Name while Caption is empty.
  const std::string& GetCaption() const { return Caption.empty() ? name_ : Caption; }

  std::string Caption;
  bool ReadOnly = false;            // the inspector allows no editing
  std::string EditorKind = "EDIT";  // or "COMBO" for a choice among ComboItems
  std::string ComboItems;           // the choices separated by commas, e.g. "SCALED,DEC,HEX,BIN"

 protected:
  // "Property Access Error for '<name>': no write access function defined"
  [[noreturn]] void RaiseNoWriter() const;
  // "Property Access Error for '<name>': no read access function defined"
  [[noreturn]] void RaiseNoReader() const;

 private:
  TPropertyList& owner_;
  std::string name_;
};

}  // namespace tav
