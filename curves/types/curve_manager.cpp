/*
 * Keeps the registered generators, the curve types and the open setpoint windows in vectors and
 * answers lookups in them by linear search. Lookups by index go through Type, which raises on a
 * bad index, while captions and sizes by ID go through TypeByID and fall back to a neutral value.
 * A curve type refers to its generators by name only, and the name is resolved at each call, so
 * types and generators may arrive in either order. Both loaders store their result as the last
 * step, so a failed load shows a message and changes nothing.
 */
#include "curves/types/curve_manager.h"

#include <algorithm>
#include <exception>

#include "curves/types/curve_type_file.h"
#include "curves/wizards/curve_wizard.h"
#include "runtime/exception.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"

namespace tav {

TCurveManager* CurveManager = nullptr;

TCurveManager::TCurveManager() = default;

TCurveManager::~TCurveManager() = default;

void TCurveManager::RegisterCurveWizard(std::unique_ptr<TCurveWizard> wizard) {
  // The generator must not be null, as its name is read before anything else.
  if (FindWizard(wizard->Name())) {
    throw Exception("TCurveManager.RegisterCurveWizard: curve wizard already registered");
  }
  // Order counts: FindWizardByType and GetWizardCaption search from the front when several
  // generators share a type code.
  wizards_.push_back(std::move(wizard));
}

TCurveWizard& TCurveManager::GetWizard(int32_t index) const {
  // The test runs on the signed index, since the cast below would turn -1 into a huge position.
  if (index < 0 || index >= GetWizardCount()) {
    throw Exception("TCurveManager.GetWizard: Index out of bound.");
  }
  return *wizards_[static_cast<size_t>(index)];
}

TCurveWizard* TCurveManager::FindWizard(const std::string& name) const {
  for (const auto& wizard : wizards_) {
    if (SameText(wizard->Name(), name)) return wizard.get();
  }
  return nullptr;
}

TCurveWizard* TCurveManager::FindWizardByType(int32_t code) const {
  for (const auto& wizard : wizards_) {
    if (wizard->TypeCode() == code) return wizard.get();
  }
  return nullptr;
}

std::string TCurveManager::GetWizardCaption(int32_t code) const {
  std::string caption = "Unknown";
  for (const auto& wizard : wizards_) {
    if (wizard->TypeCode() != code) continue;
    // The caption of a value file generator is only provisional: the search goes on, and a later
    // generator with the same code overwrites it. Any other caption ends the search.
    caption = wizard->Caption();
    if (!wizard->ReadsValueFile()) break;
  }
  return caption;
}

bool TCurveManager::IsWizardOfCurveType(const std::string& name, int32_t index) const {
  const std::vector<std::string>& wizards = Type(index).Wizards;
  // Compares exactly, unlike FindWizard: a type that lists "Ramp" does not offer "ramp" here,
  // though FindWizard finds the generator under both spellings.
  return std::find(wizards.begin(), wizards.end(), name) != wizards.end();
}

int32_t TCurveManager::GetManualWizardType(int32_t index) const {
  const TCurveWizard* wizard = FindWizard(Type(index).ManualWizard);
  // A registered generator whose definition was not read has type code 0 too, so 0 does not prove
  // that the name is unregistered.
  return wizard ? wizard->TypeCode() : 0;
}

std::string TCurveManager::GetCurveTypeCaptionByID(int32_t id) const {
  const TCurveType* type = TypeByID(id);
  return type ? type->Caption : "Unknown";
}

std::string TCurveManager::GetXDimCaptionByID(int32_t id) const {
  const TCurveType* type = TypeByID(id);
  return type ? type->XDimCaption : "";
}

std::string TCurveManager::GetYDimCaptionByID(int32_t id) const {
  const TCurveType* type = TypeByID(id);
  return type ? type->YDimCaption : "";
}

int32_t TCurveManager::GetManualWizardTypeByID(int32_t id) const {
  const TCurveType* type = TypeByID(id);
  const TCurveWizard* wizard = type ? FindWizard(type->ManualWizard) : nullptr;
  return wizard ? wizard->TypeCode() : 0;
}

int32_t TCurveManager::GetDataTypeSizeByID(int32_t id) const {
  const TCurveType* type = TypeByID(id);
  return type ? type->DataTypeSize : 0;
}

int32_t TCurveManager::IndexOfCurveType(int32_t id) const {
  // Stops at the first match, whereas TypeByID takes the last. If indexes 1 and 4 share an ID,
  // this gives 1, but the captions by ID come from index 4.
  for (int32_t index = 0; index < GetCurveTypeCount(); ++index) {
    if (curve_types_[static_cast<size_t>(index)].ID == id) return index;
  }
  return -1;
}

void TCurveManager::LoadCurveTypes(TCurveTypeFile& file) {
  const TSLArray* definitions = file.CurveTypeArray();
  // The type file has already reported why the array is not available, so no second message is
  // needed.
  if (!definitions) return;
  try {
    // Filled aside, so that an element that raises halfway leaves the present curve types as they
    // were.
    std::vector<TCurveType> types;
    for (int32_t index = 0; index < definitions->GetCount(); ++index) {
      types.push_back(TCurveType::Read(definitions->GetObjAtIndex(index), index));
    }
    curve_types_ = std::move(types);
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
  }
}

void TCurveManager::LoadCurveInfo(const std::string& file_name) {
  try {
    const TRef<TSLStorageObject> stored =
        CurrentStorageManager().GetObjectWithAccess(file_name, saRead);
    curve_version_ = As<TSLDictionary>(stored->GetData()).GetInteger("ActualVersion");
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
  }
}

void TCurveManager::SetCurveViewFactory(std::unique_ptr<TApplicationViewFactory> factory) {
  curve_view_factory_ = std::move(factory);
}

TForm& TCurveManager::GetDataWindow(TComponent* owner, const TCurve& curve) {
  // Windows are matched by the address of the curve, not by its contents, so an entry must be
  // removed before its curve goes away.
  for (const TDataWindow& open : data_windows_) {
    if (open.Curve == &curve) return *open.Window;
  }
  if (!data_window_factory_) {
    throw Exception("TCurveManager.GetDataWindow: no setpoint table window installed");
  }
  TForm* window = data_window_factory_(owner);
  data_windows_.push_back({&curve, window});
  return *window;
}

void TCurveManager::RemoveDataWindow(const TForm& window) {
  // Only the address is compared, and a window that is not listed changes nothing, so calling it
  // on both closing and freeing is harmless.
  std::erase_if(data_windows_, [&](const TDataWindow& open) { return open.Window == &window; });
}

const TCurveType& TCurveManager::Type(int32_t index) const {
  if (index < 0 || index >= GetCurveTypeCount()) {
    throw Exception(Format("TCurveManager: curve type index %d out of bounds", index));
  }
  return curve_types_[static_cast<size_t>(index)];
}

const TCurveType* TCurveManager::TypeByID(int32_t id) const {
  const TCurveType* found = nullptr;
  for (const TCurveType& type : curve_types_) {
    // There is no early exit, so that a later type with the same ID replaces an earlier one. The
    // pointer holds only until the curve types are loaded again.
    if (type.ID == id) found = &type;
  }
  return found;
}

}  // namespace tav
