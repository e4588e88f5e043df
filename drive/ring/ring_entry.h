#pragma once

#include <cstdint>
#include <string>

#include "device/properties/property_list.h"
#include "device/properties/property_object.h"

namespace tav {

class TSLDictionary;

// One decoded entry of a drive's ring: when it happened, its text and the source that raised
// it, with the help texts of its record as the property list's information texts.
class TRingEntry : public TPropertyObject {
 public:
  TRingEntry() = default;
  TRingEntry(const TRingEntry&) = delete;
  TRingEntry& operator=(const TRingEntry&) = delete;

  // The property texts by reader index; empty for an index the entry does not know.
  virtual std::string GetPropertyText(int32_t index) const = 0;
  // Adds every non-empty text of the record's "HelpTextDict" under its language name.
  void AddHelpTexts(const TSLDictionary& record);
  // "Time", "Source" and "Caption" of the entry's stored form, and back.
  void Store(TSLDictionary& stored) const;
  void Restore(const TSLDictionary& stored);

  TPropertyList& Properties() { return properties_; }
  const TPropertyList& Properties() const { return properties_; }

  std::string Time;
  std::string Source;
  std::string Caption;

 protected:
  // A read-only text property read through GetPropertyText.
  void AddTextProperty(const std::string& name, int32_t index);

 private:
  TPropertyList properties_;
};

// An entry of the error ring.
class TError final : public TRingEntry {
 public:
  TError();

  // 1 the message, 2 the source, 3 the code as "%4.4xh".
  std::string GetPropertyText(int32_t index) const override;
  // The info texts become the record's help texts.
  void LoadHelpTexts(const TSLDictionary& record);

  int32_t ErrorCode = 0;
  uint32_t SourceID = 0;
};

// An entry of the message ring.
class TMessage final : public TRingEntry {
 public:
  TMessage();

  // 1 the text, 2 the source.
  std::string GetPropertyText(int32_t index) const override;
};

// The code as the lists show it: at least four lower-case hexadecimal digits and "h".
std::string ErrorCodeText(int32_t code);

}  // namespace tav
