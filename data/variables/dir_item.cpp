/*
 * Builds, finds and removes the variables of one section. New variables come from the class the
 * variable manager has registered for a type name, are filled from a name and key, a parameter or
 * another variable, and are then put in the list and reported to the service. Adding and deleting
 * run inside the service provider's update bracket. Removal takes two steps: variables are first
 * marked deleted, and RemoveDeleted frees them later, so pointers held by listeners outlive the
 * marking.
 */
#include "data/variables/dir_item.h"

#include <algorithm>

#include "data/parameters/parameter.h"
#include "data/parameters/types/generic_bool_parameter.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/generic_str_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/parameters/types/text_parameter.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/properties/help_texts.h"
#include "device/properties/string_property.h"
#include "device/services/update_bracket.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr int kSectionImage = 35;
constexpr int32_t kCaptionIndex = 2;
// Together 0x2A, the permission bits that AddParameterVariable takes away from a parameter whose
// usage lacks kWritableUsage.
constexpr uint8_t kWriteBits = 0x20 | 0x08 | 0x02;
constexpr uint16_t kWritableUsage = 0x100;

// The definition of a variable that mirrors the parameter, with the class name it takes; an
// empty name for a parameter no variable mirrors.
std::string ParameterDefinition(TParameter& parameter, TSLDictionary& definition) {
  const std::string type = parameter.TypeName();
  if (const auto* integer = dynamic_cast<const TGenericIntParameter*>(&parameter)) {
    // Scale and offset are copied as numbers for the system current at this moment, so a later
    // SetUnitSystem does not alter this definition.
    const TUnitInfo unit =
        integer->Unit().GetUnitInfo(CurrentUnitSystem());
    definition.SetString("DisplayMode", integer->GetDisplayMode());
    definition.SetString("VarType", type);
    definition.SetReal("Scale", unit.Scale);
    definition.SetReal("Offset", unit.Offset);
    definition.SetString("UnitStr", integer->Unit().UnitName());
    definition.SetInteger("MinValue", integer->GetRawMin());
    definition.SetInteger("MaxValue", integer->GetRawMax());
    definition.SetInteger("DefValue", integer->GetRawDefault());
    definition.SetInteger("UUID", integer->UUID());
    return type;
  }
  if (const auto* text = dynamic_cast<const TTextParameter<TGenericStrParameter>*>(&parameter)) {
    definition.SetString("DisplayMode", text->GetDisplayMode());
    definition.SetString("VarType", type);
    definition.SetInteger("MaxSize", text->MaxSize());
    definition.SetString("Value", "");
    return type;
  }
  if (dynamic_cast<const TGenericBoolParameter*>(&parameter)) {
    definition.SetString("DisplayMode", parameter.GetDisplayMode());
    definition.SetString("VarType", type);
    return type;
  }
  if (dynamic_cast<const TGenericRadioDirParameter*>(&parameter)) {
    // The variable takes the plain word type here instead of the parameter's own type name, so the
    // class looked up for it is an integer one.
    const std::string word = dynamic_cast<const TRadioDir32Parameter*>(&parameter) ? "UInt32"
                                                                                   : "UInt16";
    definition.SetString("DisplayMode", "DEC");
    definition.SetString("VarType", word);
    return word;
  }
  return "";
}
}  // namespace

TDirItem::TDirItem(TVariableService& service, TVarKind kind, uint8_t permission,
                   const std::string& caption, const std::string& name)
    : service_(service),
      kind_(kind),
      caption_(caption),
      permission_(permission),
      name_(name),
      model_item_(new TModelItem(service.Device().Manager().Model(), this)) {
  model_item_->SetCaption(caption);
  model_item_->SetImageIndex(kSectionImage);
  // A section can be built without a variable manager and then has no view factory; the methods
  // that add variables raise in that case.
  if (VariableManager) model_item_->SetViewFactory(VariableManager->SectionViews());
  properties_.Title = "Variable Section";
  auto& caption_property = properties_.AddProperty<TStringProperty>("Name");
  // The accessor receives its owner as a TPropertyObject, hence the cast back to the section to
  // reach the caption.
  caption_property.SetAccessors(kCaptionIndex, nullptr, [](TPropertyObject& section, int32_t) {
    return dynamic_cast<TDirItem&>(section).Caption();
  });
}

TDirItem::~TDirItem() { model_item_->Release(); }

void TDirItem::LoadHelpTexts(const TSLNamedCollection& record) {
  AddHelpTexts(properties_, record);
}

TVarItem& TDirItem::GetVarItem(int32_t index) const {
  if (index < 0 || index >= GetVarCount())
    throw Exception("TDirItem.GetVarItem: index out of bounds");
  return *variables_[static_cast<size_t>(index)];
}

const std::string& TDirItem::GetVarName(int32_t index) const {
  if (index < 0 || index >= GetVarCount()) {
    throw Exception("TDirItem.GetVarName: VarIndex out of bounds");
  }
  return variables_[static_cast<size_t>(index)]->Name();
}

// The search does not look at the deleted state: a variable marked on its own is still found until
// RemoveDeleted erases it.
TVarItem* TDirItem::FindVarItem(const std::string& key) const {
  for (const auto& item : variables_) {
    if (item->GetKey() == key) return item.get();
  }
  return nullptr;
}

TVarItem* TDirItem::FindVarItemByUPID(int32_t upid) const {
  for (const auto& item : variables_) {
    if (item->DeviceUPID() == upid) return item.get();
  }
  return nullptr;
}

// Compares addresses, not keys, so a copy with the same key is not taken for the original.
int32_t TDirItem::IndexOf(const TVarItem& item) const {
  const auto found = std::find_if(variables_.begin(), variables_.end(),
                                  [&item](const auto& own) { return own.get() == &item; });
  return found == variables_.end() ? -1 : static_cast<int32_t>(found - variables_.begin());
}

TVarItem& TDirItem::AddVarItem(const std::string& key, const std::string& name, TVarKind kind,
                               int32_t after, const std::string& type_name) {
  if (!VariableManager) throw Exception("TDirItem.AddVarItem: no variable manager");
  TUpdateBracket bracket(service_.Provider());
  // An unknown type name raises here, before the list has changed.
  std::unique_ptr<TVarItem> item =
      VariableManager->GetVariableClass(type_name)(service_, kind, *this);
  item->SetName(name);
  item->SetKey(key);
  item->SetVarType(type_name);
  // Any negative value appends. With three variables, after 0 gives position 1, and after 9 is cut
  // to 3, the end of the list.
  const size_t position =
      after < 0 ? variables_.size() : std::min(static_cast<size_t>(after) + 1, variables_.size());
  // insert returns an iterator to the owning pointer, hence the double dereference. The reference
  // stays good when the vector grows later, since only the pointers move.
  TVarItem& added =
      **variables_.insert(variables_.begin() + static_cast<ptrdiff_t>(position), std::move(item));
  service_.AddChange(vcAdded);
  return added;
}

TVarItem* TDirItem::AddParameterVariable(TParameter& parameter, TVarKind kind) {
  if (!VariableManager) throw Exception("TDirItem.AddParameterVariable: no variable manager");
  const TRef<TSLDictionary> definition = MakeRef<TSLDictionary>();
  // Without 0x100 in AddrUsage a permission of 0x3F becomes 0x15. The cast is needed because the
  // complement and the mask are computed as int.
  const uint8_t permission = (parameter.AddrUsage() & kWritableUsage)
                                 ? parameter.Permission()
                                 : static_cast<uint8_t>(parameter.Permission() & ~kWriteBits);
  definition->SetInteger("Permission", permission);
  definition->SetInteger("AddrUsage", parameter.AddrUsage());
  definition->SetInteger("UPID", parameter.DeviceUPID());
  // A parameter captioned "Speed" with DEVICE_UPID 26 becomes "Speed_(001Ah)", while the key set
  // below is the decimal "26".
  definition->SetString("Caption",
                        Format("%s_(%4.4Xh)", parameter.Caption(),
                               static_cast<uint32_t>(parameter.DeviceUPID())));
  // Settled before the bracket opens, so a parameter that no variable mirrors causes neither an
  // update nor a change notice.
  const std::string class_name = ParameterDefinition(parameter, *definition);
  if (class_name.empty()) return nullptr;
  TUpdateBracket bracket(service_.Provider());
  std::unique_ptr<TVarItem> item =
      VariableManager->GetVariableClass(class_name)(service_, kind, *this);
  item->LoadDefinition(*definition);
  item->SetKey(std::to_string(parameter.DeviceUPID()));
  item->Properties().AssignInfoTexts(parameter.Properties());
  variables_.push_back(std::move(item));
  service_.AddChange(vcAdded);
  return variables_.back().get();
}

TVarItem& TDirItem::CopyVarItem(const TVarItem& source) {
  if (!VariableManager) throw Exception("TDirItem.CopyVarItem: no variable manager");
  TUpdateBracket bracket(service_.Provider());
  std::unique_ptr<TVarItem> item =
      VariableManager->GetVariableClass(source.VarType())(service_, source.Kind(), *this);
  item->SetName(source.Name());
  item->SetKey(source.GetKey());
  item->SetVarType(source.VarType());
  item->LoadDefinition(*source.GetDefinition());
  // Repeated after LoadDefinition so that the copy ends with the source's name, whatever name the
  // definition brought along.
  item->SetName(source.Name());
  // Must follow LoadDefinition as well: the copy has to end up not valid even if loading the
  // definition's data marked it valid.
  item->ClearState(vsValid);
  item->Properties().AssignInfoTexts(source.Properties());
  item->SetUPIDScale(source.UPIDScale(), source.UPIDScaleUPID());
  variables_.push_back(std::move(item));
  service_.AddChange(vcAdded);
  return *variables_.back();
}

// Moving the owners to dropped_ empties the list for callers at once but keeps the objects alive
// until RemoveDeleted. The loop leaves null pointers behind in variables_, so the clear after it
// is what keeps the searches from dereferencing them.
void TDirItem::DeleteAllVariables() {
  TUpdateBracket bracket(service_.Provider());
  for (auto& item : variables_) {
    item->Delete();
    dropped_.push_back(std::move(item));
  }
  variables_.clear();
}

// Unlike DeleteAllVariables, this leaves the variables in the list, marked, so they can still be
// counted and reached by index until they or the section are freed.
void TDirItem::Delete() {
  TUpdateBracket bracket(service_.Provider());
  for (const auto& item : variables_) item->Delete();
  deleted_ = true;
  service_.AddChange(vcSections);
}

void TDirItem::RemoveDeleted() {
  dropped_.clear();
  // Runs backwards so that an erase shifts only positions already visited. The test comes before
  // the decrement takes effect in the body: size 3 visits 2, 1, 0, and an empty list visits
  // nothing despite the unsigned index.
  for (size_t i = variables_.size(); i-- > 0;) {
    if (variables_[i]->TestState(vsDeleted))
      variables_.erase(variables_.begin() + static_cast<ptrdiff_t>(i));
  }
}

}  // namespace tav
