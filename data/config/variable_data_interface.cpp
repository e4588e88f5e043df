/*
 * Offers each user-defined section that has variables as a configuration item and rebuilds a
 * section from such an item. Export finishes in one call. Import takes two: the first asks the
 * provider for a turn and makes the control wait, TurnCame keeps the turn and continues the
 * control, and the second replaces the section's variables and releases the turn. Between them
 * waiting_ marks an open request and turn_ a turn that has come.
 */
#include "data/config/variable_data_interface.h"

#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "device/services/service_client.h"
#include "device/services/update_bracket.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
constexpr int kInterfaceImage = 100;
constexpr uint8_t kUserSectionPermission = 3;
constexpr int64_t kUserDefinedUPID = -1;
const char kTypeName[] = "Variables";
}  // namespace

TVariableDataInterface::TVariableDataInterface(TVariableService& service) : service_(service) {
  Name = kTypeName;
  ImageIndex = kInterfaceImage;
}

TVariableDataInterface::~TVariableDataInterface() {
  // A turn that came but was not yet used by the second call is given back here.
  if (turn_) turn_->Release();
}

std::string TVariableDataInterface::GetTypeName(int32_t index) const {
  if (index != 0) throw Exception("index out of bounds");
  return kTypeName;
}

TDirItem* TVariableDataInterface::ItemSection(int32_t index) const {
  int32_t found = 0;
  for (int32_t i = 0; i < service_.GetDirCount(); ++i) {
    TDirItem& section = service_.GetDirItem(i);
    if (section.Kind() != vkUserDefined || section.GetVarCount() == 0) continue;
    // The index counts matching sections only. If the first and fourth sections match, index 1
    // gives the fourth and index 2 gives null, which is how GetItemCount finds the end.
    if (found++ == index) return &section;
  }
  return nullptr;
}

int32_t TVariableDataInterface::GetItemCount() const {
  int32_t count = 0;
  while (ItemSection(count)) ++count;
  return count;
}

void TVariableDataInterface::GetItem(int32_t index, TDataItem& item) const {
  const TDirItem* section = index >= 0 ? ItemSection(index) : nullptr;
  if (!section) throw Exception("index out of bounds");
  item.SetType(kTypeName);
  item.SetVersion(1);
  item.SetName(section->Caption());
  item.SetPath(kTypeName);
}

void TVariableDataInterface::Execute(TExecuteControl& control) {
  if (control.StepType == dsExport) Export(control);
  if (control.StepType == dsImport) Import(control);
}

void TVariableDataInterface::Export(TExecuteControl& control) const {
  const TDirItem* section = service_.FindDir(control.Item->GetName());
  // An empty list would be written as the section's.
  if (!section) throw Exception("the section no longer exists");
  const TRef<TSLArray> items = MakeRef<TSLArray>();
  for (int32_t i = 0; i < section->GetVarCount(); ++i) {
    const TVarItem& variable = section->GetVarItem(i);
    const TRef<TSLDictionary> definition = variable.GetDefinition();
    // Import reads the name back under this key.
    definition->SetString("Name", variable.Name());
    items->InsObjAtIndex(items->GetCount(), definition.Get());
  }
  control.Item->Dictionary()->SetObjWithName("Items", items.Get());
}

void TVariableDataInterface::Import(TExecuteControl& control) {
  if (!turn_) {
    // Set before the request, so that a turn that comes at once finds the import waiting.
    waiting_ = &control;
    control.Repeat = true;
    control.Wait(this);
    service_.Provider().RequestPooled([this](TServiceClient& client) { TurnCame(client); });
    return;
  }
  control.Repeat = false;
  TServiceClient& turn = *turn_;
  // Cleared before the work starts, so that the next import asks for a turn of its own and the
  // destructor does not release this one again.
  turn_ = nullptr;
  try {
    // The bracket ends with the try block, before the turn is released, on success and on failure
    // alike.
    TUpdateBracket bracket(service_.Provider());
    const std::string name = control.Item->GetName();
    TDirItem* section = service_.FindDir(name);
    if (section) {
      // An existing section is kept but emptied, so variables that the item does not list are gone
      // afterwards.
      section->DeleteAllVariables();
    } else {
      section = &service_.CreateDir(name, name, vkUserDefined, kUserSectionPermission);
    }
    const auto& items = As<TSLArray>(control.Item->Dictionary()->GetObjWithName("Items"));
    for (int32_t i = 0; i < items.GetCount(); ++i) {
      const auto& definition = As<TSLDictionary>(items.GetObjAtIndex(i));
      // A UPID of -1 marks a user-defined variable; any other makes it a device variable.
      const bool user_defined = definition.GetInteger("UPID") == kUserDefinedUPID;
      const std::string variable_name = definition.GetString("Name");
      section
          ->AddVarItem(variable_name, variable_name, user_defined ? vkUserDefined : vkDevice, -1,
                       definition.GetString("VarType"))
          .LoadDefinition(definition);
    }
  } catch (...) {
    turn.Release();
    throw;
  }
  turn.Release();
}

// The turn stays with the import that waits for it; one that comes without goes back at once.
void TVariableDataInterface::TurnCame(TServiceClient& client) {
  if (!waiting_) {
    client.Release();
    return;
  }
  TExecuteControl& control = *waiting_;
  waiting_ = nullptr;
  // Must be set before Continue, since Import recognises its second call by turn_.
  turn_ = &client;
  client.Wait(KxInfinite);
  control.Continue(this);
}

}  // namespace tav
