/*
 * Lets a variable or a parameter be dropped on a user-defined section of the device tree.
 * DropTarget decides whether a node takes the dragged object and returns its section, or null to
 * refuse. DropOnSection then does the work and relies on that check: an object that is neither
 * variable nor parameter makes its reference cast throw. Variables are copied, while a parameter
 * gets a new variable bound to it.
 */
#include <any>
#include <string>

#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "runtime/text/format.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// Null for other kinds of object, which never equals the address of the section's device, so
// DropTarget refuses them.
const TDevice* DeviceOf(const TPropertyObject& object) {
  if (const auto* parameter = dynamic_cast<const TParameter*>(&object))
    return &parameter->Service().Device();
  if (const auto* variable = dynamic_cast<const TVarItem*>(&object))
    return &variable->Service().Device();
  return nullptr;
}

}  // namespace

TDirItem* TTreeAppForm::DropTarget(const std::any& dragged, const TTreeNode& node) const {
  // The pointer form of any_cast gives null for foreign content instead of throwing.
  TPropertyObject* const* object = std::any_cast<TPropertyObject*>(&dragged);
  if (!object || !*object) return nullptr;
  auto* section = dynamic_cast<TDirItem*>(TEntryManager::EntryOfNode(node).Item().DataObject());
  if (!section || section->Kind() != vkUserDefined || section->IsDeleted()) return nullptr;
  return DeviceOf(**object) == &section->Service().Device() ? section : nullptr;
}

void TTreeAppForm::DropOnSection(TDirItem& section, TPropertyObject& dragged) {
  if (auto* variable = dynamic_cast<TVarItem*>(&dragged)) {
    section.CopyVarItem(*variable);
    return;
  }
  auto& parameter = dynamic_cast<TParameter&>(dragged);
  // An integer variable takes the parameter's bounds, which the drive gives with its value.
  if (!parameter.IsValid() && dynamic_cast<TGenericIntParameter*>(&parameter)) {
    MessageDlg(Format("The parameter '%s' has not been read from the drive yet. Drop it again "
                      "once it shows its value.",
                      parameter.Caption()),
               mtWarning, mbOK);
    return;
  }
  // The variable mirrors the parameter: the drive gives its value by the parameter's UPID.
  TVarItem* variable = section.AddParameterVariable(parameter, vkDevice);
  if (!variable) {
    MessageDlg(Format("The parameter '%s' cannot become a variable.", parameter.Caption()),
               mtWarning, mbOK);
    return;
  }
  // The new variable has no value from the drive yet, so it must not count as valid.
  variable->ClearState(vsValid);
}

}  // namespace tav
