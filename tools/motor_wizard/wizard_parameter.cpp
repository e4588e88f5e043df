/*
 * Builds the wizard's parameters from their definitions and from the tree node that TreeUPID
 * names, if there is one. The base constructor runs first and settles name, caption and flags; the
 * constructors for numbers, texts and booleans then add the default, and numbers also their unit
 * and limits. An entry in the definition takes precedence over the node's own data. DriveValue
 * reads the node's present value in the type each class holds.
 */
#include "tools/motor_wizard/wizard_parameter.h"

#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "runtime/exception.h"
#include "tools/motor_wizard/wizard_value.h"

namespace tav {

namespace {
const TGenericIntParameter& IntegerNode(const TParameter& node, const std::string& name) {
  const auto* integer = dynamic_cast<const TGenericIntParameter*>(&node);
  if (!integer) {
    // The name and the UPID tell which definition points to a node of the wrong kind.
    throw Exception("wizard parameter '" + name + "': parameter " + std::to_string(node.UPID()) +
                    " is no integer parameter");
  }
  return *integer;
}
}  // namespace

TWizardParameter::TWizardParameter(const TSLDictionary& definition, TParameterService* service)
    : Name(definition.GetString("Name")),
      TreeUPID(static_cast<int32_t>(definition.GetInteger("TreeUPID"))) {
  const TParameter* node = TreeNode(service);
  if (definition.Exists("Caption")) {
    Caption = definition.GetString("Caption");
  } else if (definition.Exists("CaptionKeyWord")) {
    CaptionKey = definition.GetString("CaptionKeyWord");
    UseCaptionKey = true;
  } else if (node) {
    // The node's caption is the last resort, when the definition gives neither a text nor a key.
    Caption = node->Caption();
  }
  if (definition.Exists("StartWithTreeValue")) {
    StartWithTreeValue = definition.GetBoolean("StartWithTreeValue");
  }
  if (definition.Exists("ReadOnlyPar")) ReadOnlyPar = definition.GetBoolean("ReadOnlyPar");
  OnChange = OptionalArray(definition, "OnChange");
}

TParameter* TWizardParameter::TreeNode(TParameterService* service) const {
  // Null without a service, so callers test the result before using it.
  return service ? service->GetParameter(TreeUPID) : nullptr;
}

std::string TWizardParameter::GetCaption() const {
  return UseCaptionKey ? WizardText(CaptionKey) : Caption;
}

TWizParDouble::TWizParDouble(const TSLDictionary& definition, TParameterService* service)
    : TWizParValues<double>(definition, service) {
  const TParameter* tree_node = TreeNode(service);
  // Without a node, the definition's own DefValue, MinValue and MaxValue go unread too.
  if (!tree_node) return;
  const TGenericIntParameter& node = IntegerNode(*tree_node, Name);
  UnitUUID = node.UUID();
  // Each of the three entries is replaced on its own: a definition may give MaxValue alone and
  // still take default and minimum from the node. Its numbers must be in the usSI scale, like the
  // node's.
  DefValue = definition.Exists("DefValue") ? definition.GetReal("DefValue")
                                           : node.GetScaledDefault(usSI);
  MinValue = definition.Exists("MinValue") ? definition.GetReal("MinValue")
                                           : node.GetScaledMin(usSI);
  MaxValue = definition.Exists("MaxValue") ? definition.GetReal("MaxValue")
                                           : node.GetScaledMax(usSI);
}

double TWizParDouble::DriveValue(const TParameter& node) const {
  return IntegerNode(node, Name).GetScaledValue(usSI);
}

TWizParString::TWizParString(const TSLDictionary& definition, TParameterService* service)
    : TWizParValues<std::string>(definition, service) {
  const TParameter* node = TreeNode(service);
  if (definition.Exists("DefValue")) {
    DefValue = definition.GetString("DefValue");
  } else if (node) {
    DefValue = node->GetDefaultText(usSI, node->GetDisplayMode()).Value;
  }
}

std::string TWizParString::DriveValue(const TParameter& node) const {
  return node.GetValueText(usSI, node.GetDisplayMode()).Value;
}

TWizParBoolean::TWizParBoolean(const TSLDictionary& definition, TParameterService* service)
    : TWizParValues<bool>(definition, service) {
  const TParameter* node = TreeNode(service);
  if (definition.Exists("DefValue")) {
    DefValue = definition.GetBoolean("DefValue");
  } else if (node) {
    // The comparison is exact, so a default text other than True gives false.
    DefValue = node->GetDefaultText(usSI, "SCALED").Value == "True";
  }
}

bool TWizParBoolean::DriveValue(const TParameter& node) const { return node.GetBoolValue(); }

}  // namespace tav
