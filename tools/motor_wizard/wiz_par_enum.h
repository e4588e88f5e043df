#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/motor_wizard/wizard_parameter.h"

namespace tav {

class TGenericRadioDirParameter;

// One entry of an enumeration's "ENumDef": a value the user can choose, what it shows and what
// choosing it assigns.
struct TWizEnumEntry {
  int32_t Value = 0;
  std::string Caption;
  std::string CaptionKey;  // language key, taking precedence over Caption
  std::string Description;
  std::string DescriptionKey;
  bool Hide = false;
  bool ShowWithCompanyPrefix = false;
  TRef<TSLArray> OnSelect;         // nullptr when absent
  TRef<TSLArray> OnSelectCaseInt;  // nullptr when absent
};

// A choice among the definition's entries, held as the chosen value. On a radio directory of 16
// or 32 bits the drive's own children decide which entries can be chosen: an entry without a
// matching child is hidden, and one without a caption takes the child's name.
class TWizParEnum final : public TWizParValues<int32_t> {
 public:
  TWizParEnum(const TSLDictionary& definition, TParameterService* service);

  int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t GetEntryValue(int32_t index) const { return entries_.at(index).Value; }
  int32_t IndexOfValue(int32_t value) const;  // -1 when no entry has it
  bool IsEntryHidden(int32_t index) const { return entries_.at(index).Hide; }
  // The company prefix when the entry asks for it, else empty.
  std::string GetEntryPrefix(int32_t index) const;
  std::string GetEntryCaption(int32_t index) const;  // empty outside the entries
  std::string GetEntryDescription(int32_t index) const;
  // The first entry not hidden whose prefix and caption make text exactly; -1 when none.
  int32_t IndexOfCaption(const std::string& text) const;
  const TSLArray* GetOnSelect(int32_t index) const { return entries_.at(index).OnSelect.Get(); }
  const TSLArray* GetOnSelectCaseInt(int32_t index) const {
    return entries_.at(index).OnSelectCaseInt.Get();
  }

 protected:
  int32_t DriveValue(const TParameter& node) const override;
  int32_t ItemValue(const TSLDictionary& item) const override {
    return static_cast<int32_t>(item.GetInteger("Value"));
  }

 private:
  void ReadEntries(const TSLArray& definitions);
  // Hides the entries that no child of the drive's radio directory offers.
  void MatchRadioChildren(const TGenericRadioDirParameter& radio);

  std::vector<TWizEnumEntry> entries_;
};

}  // namespace tav
