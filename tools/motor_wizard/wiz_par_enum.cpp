/*
 * Builds a choice from its definition and, where the drive has the parameter, fits it to what the
 * drive offers. Construction settles the default first, then reads the entries, then hides those
 * without a matching radio child. Hidden entries stay in the list, so an index means the same
 * entry before and after matching. Captions and descriptions are resolved on request, with
 * language keys looked up at that time.
 */
#include "tools/motor_wizard/wiz_par_enum.h"

#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "runtime/exception.h"
#include "tools/motor_wizard/wizard_value.h"

namespace tav {

namespace {
bool IsWordRadio(const TParameter& node) {
  return dynamic_cast<const TRadioDir16Parameter*>(&node) ||
         dynamic_cast<const TRadioDir32Parameter*>(&node);
}

// The default the drive itself declares; a node that is neither an integer nor a radio directory
// counts as 0.
int64_t DriveDefault(const TParameter& node) {
  if (const auto* integer = dynamic_cast<const TGenericIntParameter*>(&node)) {
    return integer->GetRawDefault();
  }
  if (const auto* radio = dynamic_cast<const TGenericRadioDirParameter*>(&node)) {
    return radio->DefValue();
  }
  return 0;
}
}  // namespace

TWizParEnum::TWizParEnum(const TSLDictionary& definition, TParameterService* service)
    : TWizParValues<int32_t>(definition, service) {
  const TParameter* node = TreeNode(service);
  // The definition's own default wins over the drive's. With "DefValue" 3 and
  // "DefValueIfNotInTree" 5, the result is 3 when the drive has the parameter and 5 when it lacks
  // it. If no branch applies, DefValue stays as the base class left it.
  if (node && definition.Exists("DefValue")) {
    DefValue = static_cast<int32_t>(definition.GetInteger("DefValue"));
  } else if (!node && definition.Exists("DefValueIfNotInTree")) {
    DefValue = static_cast<int32_t>(definition.GetInteger("DefValueIfNotInTree"));
  } else if (node) {
    DefValue = static_cast<int32_t>(DriveDefault(*node));
  }
  if (const TSLArray* entries = OptionalArray(definition, "ENumDef")) ReadEntries(*entries);
  // Must follow ReadEntries, since matching works on the entries already read. The reference cast
  // would throw std::bad_cast if a word radio were not a generic radio directory.
  if (node && IsWordRadio(*node)) {
    MatchRadioChildren(dynamic_cast<const TGenericRadioDirParameter&>(*node));
  }
}

void TWizParEnum::ReadEntries(const TSLArray& definitions) {
  for (int32_t i = 0; i < definitions.GetCount(); ++i) {
    const auto& definition = As<TSLDictionary>(definitions.GetObjAtIndex(i));
    TWizEnumEntry entry;
    // "Value" is read without a presence test; the other keys are optional and leave the entry's
    // defaults when absent.
    entry.Value = static_cast<int32_t>(definition.GetInteger("Value"));
    if (definition.Exists("Caption")) entry.Caption = definition.GetString("Caption");
    if (definition.Exists("CaptionKeyWord")) {
      entry.CaptionKey = definition.GetString("CaptionKeyWord");
    }
    if (definition.Exists("Description")) entry.Description = definition.GetString("Description");
    if (definition.Exists("DescriptionKeyWord")) {
      entry.DescriptionKey = definition.GetString("DescriptionKeyWord");
    }
    if (definition.Exists("Hide")) entry.Hide = definition.GetBoolean("Hide");
    if (definition.Exists("ShowWithCompanyPrefix")) {
      entry.ShowWithCompanyPrefix = definition.GetBoolean("ShowWithCompanyPrefix");
    }
    entry.OnSelect = OptionalArray(definition, "OnSelect");
    entry.OnSelectCaseInt = OptionalArray(definition, "OnSelectCaseInt");
    entries_.push_back(std::move(entry));
  }
}

// Matching can only hide entries, never reveal one the definition hides. Entries 0, 1 and 5
// against children 0 and 1 leave 5 hidden. If children repeat a value, the first supplies the
// caption, and a caption key alone is enough to keep the child's name out.
void TWizParEnum::MatchRadioChildren(const TGenericRadioDirParameter& radio) {
  const auto children = radio.GetChildren();
  for (TWizEnumEntry& entry : entries_) {
    if (entry.Hide) continue;
    const TParameter* match = nullptr;
    for (const TParameter* child : children) {
      if (child->GetChildValue() == entry.Value) {
        match = child;
        break;
      }
    }
    if (!match) {
      entry.Hide = true;
    } else if (entry.Caption.empty() && entry.CaptionKey.empty()) {
      entry.Caption = match->Caption();
    }
  }
}

// Finds hidden entries too, unlike IndexOfCaption, so a held value that can no longer be chosen
// still has an index.
int32_t TWizParEnum::IndexOfValue(int32_t value) const {
  for (int32_t i = 0; i < GetEntryCount(); ++i) {
    if (entries_[i].Value == value) return i;
  }
  return -1;
}

std::string TWizParEnum::GetEntryPrefix(int32_t index) const {
  return entries_.at(index).ShowWithCompanyPrefix ? CompanyPrefix() : "";
}

// Accepts the -1 of a failed search and returns empty text, while the prefix and description
// lookups throw std::out_of_range for it.
std::string TWizParEnum::GetEntryCaption(int32_t index) const {
  if (index < 0 || index >= GetEntryCount()) return "";
  const TWizEnumEntry& entry = entries_[index];
  return entry.CaptionKey.empty() ? entry.Caption : WizardText(entry.CaptionKey);
}

std::string TWizParEnum::GetEntryDescription(int32_t index) const {
  const TWizEnumEntry& entry = entries_.at(index);
  return entry.DescriptionKey.empty() ? entry.Description : WizardText(entry.DescriptionKey);
}

int32_t TWizParEnum::IndexOfCaption(const std::string& text) const {
  for (int32_t i = 0; i < GetEntryCount(); ++i) {
    if (!entries_[i].Hide && GetEntryPrefix(i) + GetEntryCaption(i) == text) return i;
  }
  return -1;
}

// The radio test comes first, as such a node is also a TParameter and would otherwise yield its
// raw value. Both results are narrowed to 32 bits.
int32_t TWizParEnum::DriveValue(const TParameter& node) const {
  if (const auto* radio = dynamic_cast<const TGenericRadioDirParameter*>(&node)) {
    return static_cast<int32_t>(radio->GetValue());
  }
  return static_cast<int32_t>(node.GetRawValue());
}

}  // namespace tav
