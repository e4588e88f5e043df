#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

// An item of an actuator definition that lives only in the motor wizard: a dimension, a mass, a
// name, a result shown to the user. Built from its entry of "WizardValues"; a key of the wrong
// type raises the dictionary's error.
class TWizardValue {
 public:
  explicit TWizardValue(const TSLDictionary& definition);
  virtual ~TWizardValue() = default;
  TWizardValue(const TWizardValue&) = delete;
  TWizardValue& operator=(const TWizardValue&) = delete;

  // The language text of CaptionKey when UseCaptionKey, else Caption.
  std::string GetCaption() const;
  // Takes the "Value" of an "OnSelect" or case item.
  virtual void Assign(const TSLDictionary& item) = 0;

  std::string Name;
  std::string Caption;
  std::string CaptionKey;
  bool UseCaptionKey = false;
  TRef<TSLArray> OnChange;  // nullptr without "OnChange"
  std::string TypeWord;
  bool Error = false;
  std::string Message;
};

class TWizValDouble final : public TWizardValue {
 public:
  explicit TWizValDouble(const TSLDictionary& definition);
  void Assign(const TSLDictionary& item) override;

  double Value = 0.0;
  int32_t UnitUUID = 0;
};

class TWizValString final : public TWizardValue {
 public:
  explicit TWizValString(const TSLDictionary& definition);
  void Assign(const TSLDictionary& item) override;
  // Prefix followed by Value.
  std::string ShownText() const { return Prefix + Value; }

  std::string Value;
  std::string Prefix;  // the vendor's company prefix, when the entry asks for it
};

// The language text of key in the program's language, empty without a language table.
std::string WizardText(const std::string& key);
// The vendor's "CompanyPrefix", empty without vendor data.
std::string CompanyPrefix();
// The array of a definition's key, nullptr without the key; a value of another type raises.
TSLArray* OptionalArray(const TSLDictionary& definition, const char* key);

}  // namespace tav
