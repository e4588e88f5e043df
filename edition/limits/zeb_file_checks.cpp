// The tree-name checks of configuration files and actuator definitions, and the module change.
#include <algorithm>
#include <cmath>
#include <exception>

#include "data/modules/module_item.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "edition/limits/zeb_checks.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "runtime/exception.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_named_collection.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
constexpr char kEditionPrefix[] = "Zeb_";
constexpr char kActuatorItem[] = "Zeb Actuator Definition";

// A tree name cut at its first two "_": prefix, device part and version.
struct TTreeParts {
  std::string prefix;
  std::string device;
  std::string version;
};
// "Zeb_A_V01_X" gives "Zeb", "A" and "V01_X". With a single "_" the length computed for the device
// part runs past the end, which substr cuts off, and the version stays empty; without any "_" the
// whole name is the prefix.
TTreeParts Split(const std::string& name) {
  TTreeParts parts;
  const size_t first = name.find('_');
  parts.prefix = name.substr(0, first);
  if (first == std::string::npos) return parts;
  const size_t second = name.find('_', first + 1);
  parts.device = name.substr(first + 1, second - first - 1);
  if (second != std::string::npos) parts.version = name.substr(second + 1);
  return parts;
}

// "V01S02" as "01.02".
std::string VersionText(const std::string& version) {
  // The first character is dropped whatever it is. The test for empty is needed because substr(1)
  // of an empty string throws.
  const std::string rest = version.empty() ? "" : version.substr(1);
  const size_t s = rest.find('S');
  // Only the first "S" becomes a dot; a version without one, such as "V03", reads "03".
  return s == std::string::npos ? rest : rest.substr(0, s) + "." + rest.substr(s + 1);
}

// The "_" belongs to the prefix, so a name that merely starts with the same letters does not
// count.
bool IsEditionTree(const std::string& name) { return name.starts_with(kEditionPrefix); }

// An empty result means that no name is an edition tree; both file checks rely on that to tell a
// foreign file.
std::string FirstEditionTree(const std::vector<std::string>& names) {
  const auto found = std::find_if(names.begin(), names.end(), IsEditionTree);
  return found == names.end() ? "" : *found;
}

// Outside input: an element of another kind counts as missing.
const TSLNamedCollection* Child(const TSLNamedCollection* parent, const char* name) {
  // A null parent is let through, so lookups can follow each other without a test after each step.
  if (!parent || !parent->Exists(name)) return nullptr;
  return dynamic_cast<const TSLNamedCollection*>(parent->GetObjWithName(name));
}
std::string TextOf(const TSLNamedCollection* parent, const char* name) {
  if (!parent || !parent->Exists(name)) return "";
  const TSLObject* element = parent->GetObjWithName(name);
  return Is<TSLString>(element) ? As<TSLString>(element).Value() : "";
}

// The file's items, each with its info and tree data.
struct TFileItem {
  std::string type;
  std::string name;
  std::string tree_name;
  // Points into the collection given to ItemsOf and is not owned, so that collection must outlive
  // the items; null when the item has no tree data.
  const TSLNamedCollection* tree_data;
};
std::vector<TFileItem> ItemsOf(const TSLNamedCollection& root) {
  std::vector<TFileItem> items;
  const auto* array = dynamic_cast<const TSLArray*>(
      root.Exists("Items") ? root.GetObjWithName("Items") : nullptr);
  if (!array) return items;
  for (int32_t i = 0; i < array->GetCount(); ++i) {
    // An element of another kind still yields an item, with empty texts and null tree data, which
    // the filters on type and name then pass over.
    const auto* item = dynamic_cast<const TSLNamedCollection*>(array->GetObjAtIndex(i));
    const TSLNamedCollection* info = Child(item, "Info");
    const TSLNamedCollection* tree_data = Child(item, "ParameterTreeData");
    items.push_back({TextOf(info, "Type"), TextOf(info, "Name"), TextOf(tree_data, "TreeName"),
                     tree_data});
  }
  return items;
}

std::vector<std::string> ParameterTrees(const std::vector<TFileItem>& items) {
  std::vector<std::string> trees;
  for (const TFileItem& item : items) {
    // A parameter item without a tree name stays in the list as an empty string, so it is judged
    // like any other name and not silently skipped.
    if (item.type == "Parameters") trees.push_back(item.tree_name);
  }
  return trees;
}

// Without any device trees the answer is false, so a drive that reports no modules matches
// nothing.
bool MatchesSomeModule(const std::string& tree, const std::vector<std::string>& device_trees,
                       bool loose) {
  return std::any_of(device_trees.begin(), device_trees.end(), [&](const std::string& module) {
    return TreeNameMatches(tree, module, loose);
  });
}

}  // namespace

bool TreeNameMatches(const std::string& a, const std::string& b, bool loose) {
  if (a == b) return true;
  if (!loose) return false;
  const TTreeParts first = Split(a);
  const TTreeParts second = Split(b);
  // Cuts the version at its next "_": loosely, "Zeb_A_V01_X" matches "Zeb_B_V01_Y", as both come
  // down to "V01", but not "Zeb_A_V02_X".
  const auto major = [](const std::string& version) { return version.substr(0, version.find('_')); };
  // Both names need a "_". Otherwise "Zeb" would match "Zeb_A", since their prefixes are equal and
  // both versions are empty.
  return a.find('_') != std::string::npos && b.find('_') != std::string::npos &&
         first.prefix == second.prefix && major(first.version) == major(second.version);
}

TZebActuatorData ReadActuatorData(const TSLDictionary& definition) {
  TZebActuatorData actuator;
  // Ties each entry name to the field it fills, so another real value needs only a line here.
  // Entries not found leave their field at 0.
  const std::pair<const char*, double*> reals[] = {
      {"Zeb_MOD_MAX_POS", &actuator.Stroke},       {"Zeb_MOT_OVERLAP", &actuator.Overlap},
      {"Zeb_MOD_DRYFRICTION", &actuator.Friction}, {"Zeb_MOD_ACTIVEMASS", &actuator.ActiveMass},
      {"Zeb_MOD_PASSIVEMASS", &actuator.PassiveMass}};
  double motor_type = 0;
  double moved_part = 0;
  for (const TFileItem& item : ItemsOf(definition)) {
    const auto* entries = dynamic_cast<const TSLArray*>(
        item.name == kActuatorItem && item.tree_data && item.tree_data->Exists("DataArray")
            ? item.tree_data->GetObjWithName("DataArray")
            : nullptr);
    for (int32_t i = 0; entries && i < entries->GetCount(); ++i) {
      const auto* entry = dynamic_cast<const TSLNamedCollection*>(entries->GetObjAtIndex(i));
      const std::string name = TextOf(entry, "Name");
      // Converts only when called, so text that is no number raises only under one of the names
      // looked for, not in unrelated entries.
      const auto read = [&] { return StrToFloat(TextOf(entry, "Data")); };
      for (const auto& [key, value] : reals) {
        // When a name occurs more than once, the last entry wins.
        if (name == key) *value = read();
      }
      if (name == "Zeb_MOT_TYPE") motor_type = read();
      if (name == "Zeb_MOD_MOVEDPART") moved_part = read();
    }
  }
  // Numbers of 32 bits; anything else names no motor type or part.
  const auto whole = [](double value) {
    // Converting a double beyond the range of int32_t is undefined, hence the bound, which also
    // lies below the type's maximum. Fractions are cut off: 2.7 becomes 2, while 1e9 or a NaN
    // becomes 0.
    return std::isfinite(value) && std::fabs(value) < 1e9 ? static_cast<int32_t>(value) : 0;
  };
  actuator.MotorType = whole(motor_type);
  actuator.MovedPart = whole(moved_part);
  return actuator;
}

TZebFileCheck CheckConfigurationFile(const TSLDictionary& configuration,
                                     const std::vector<std::string>& device_trees) {
  const std::vector<std::string> file_trees =
      ParameterTrees(ItemsOf(configuration));
  const std::string file_tree = FirstEditionTree(file_trees);
  const std::string device_tree = FirstEditionTree(device_trees);
  // Whole names are compared here, so a difference in any part stops the load. If neither side has
  // an edition tree the names are equal, and the module check below decides.
  if (file_tree != device_tree) {
    if (file_tree.empty()) return {TZebFileCheck::Ignored, ""};
    const TTreeParts file = Split(file_tree);
    const TTreeParts device = Split(device_tree);
    std::string text = ZebLanguageText("ConfigLoadAbortedIntro");
    // Device and version are tested separately, so the message can carry one reason or both.
    if (file.device != device.device) {
      text += "\n" + ZebLanguageText("ConfigLoadAbortedDevice1") + file.device +
              ZebLanguageText("ConfigLoadAbortedDevice2");
    }
    if (file.version != device.version) {
      text += "\n" + ZebLanguageText("ConfigLoadAbortedVersion1") + VersionText(file.version) +
              ZebLanguageText("ConfigLoadAbortedVersion2");
    }
    return {TZebFileCheck::Error, text};
  }
  for (const std::string& tree : file_trees) {
    // Exact matching: a single parameter item that fits none of the drive's modules is enough to
    // refuse the whole file.
    if (!MatchesSomeModule(tree, device_trees, false)) {
      return {TZebFileCheck::Warning, ZebLanguageText("IsNotCompatibleConfiguration")};
    }
  }
  return {};
}

std::vector<std::string> DeviceTreeNames(TZebService& service) {
  std::vector<std::string> names;
  TDevice& device = service.Device();
  const auto* modules = device.HasService("ModuleService")
                            ? dynamic_cast<TModuleService*>(&device.GetService("ModuleService"))
                            : nullptr;
  // The null test sits in the loop condition, so a device without a module service gives an empty
  // list.
  for (int32_t i = 0; modules && i < modules->GetModuleCount(); ++i) {
    names.push_back(modules->GetModule(i).TreeName);
  }
  return names;
}

TZebFileCheck TZebChecks::CheckModuleChange(const TSLDictionary& definition,
                                            const std::vector<std::string>& device_trees) const {
  const std::vector<std::string> file_trees = ParameterTrees(ItemsOf(definition));
  // The first parameter item alone decides, edition tree or not, unlike in CheckConfigurationFile,
  // which looks for the first edition tree.
  const std::string file_tree = file_trees.empty() ? "" : file_trees.front();
  const std::string device_tree = FirstEditionTree(device_trees);
  if (file_tree != device_tree) {
    if (file_tree.empty()) return {TZebFileCheck::Ignored, ""};
    const std::string version = Split(file_tree).version;
    // Only a different version is an error here. A file with "Zeb_A_V01" for a drive with
    // "Zeb_B_V01" goes on to the loose match, which ignores the device part.
    if (version != Split(device_tree).version) {
      return {TZebFileCheck::Error, ZebLanguageText("ADFLoadAbortedIntro") + "\n" +
                                        ZebLanguageText("ADFLoadAbortedVersion1") + VersionText(version) +
                                        ZebLanguageText("ADFLoadAbortedVersion2")};
    }
  }
  if (!MatchesSomeModule(file_tree, device_trees, true)) {
    return {TZebFileCheck::Warning, ZebLanguageText("IsNotCompatibleADFFile")};
  }
  // Catches both a "Data" text that is no number and the missing edition data raised in
  // CheckActuator, and turns them into a message instead of letting them leave the check.
  try {
    return CheckActuator(ReadActuatorData(definition));
  } catch (const std::exception& e) {
    return {TZebFileCheck::Message, e.what()};
  }
}

TZebFileCheck TZebChecks::CheckActuator(const TZebActuatorData& actuator) const {
  const TZebDriveData& drive = budget_.Drive();
  // A stroke without a raw value counts as 0, so it fails against any table with a position above
  // 0.
  const int64_t stroke = units_.ToRaw(zdPosition, actuator.Stroke).value_or(0);
  if (ZebManager == nullptr) throw Exception("TZebChecks.CheckModuleChange: no edition data");
  const double resistance = ZebManager->GetPhaseRes(actuator.MotorType);
  // The smallest of three currents counts: the motor's maximum, voltage over resistance, and the
  // drive's limit. With 10 A, 48 V over 8 ohms and 5 A, that is 5 A. A resistance of 0 puts
  // infinity in the second place, which avoids the division and leaves the other two to decide.
  const double current = std::min({ZebManager->GetMaxCurrent(actuator.MotorType),
                                    resistance > 0 ? budget_.Settings().Voltage / resistance
                                                   : HUGE_VAL,
                                    drive.CurrentLimit});
  const int64_t force =
      units_.ToRaw(zdForce, ZebManager->GetForceConst(actuator.MotorType) * actuator.Overlap *
                                current)
          .value_or(0);
  // Stroke, press force and application force are tested in this order and the first failure is
  // reported. Both sides are raw values, so the messages show exactly the numbers compared.
  const int64_t largest_position = table_->GetMaxValue();
  if (stroke < largest_position) {
    return {TZebFileCheck::Warning, ZebLanguageText("ADFDenialBecauseStroke1") +
                                        units_.Text(zdPosition, largest_position) +
                                        ZebLanguageText("ADFDenialBecauseStroke2") +
                                        units_.Text(zdPosition, stroke) + " !"};
  }
  const int64_t press = MaxPressForce();
  if (force < press) {
    return {TZebFileCheck::Warning, ZebLanguageText("ADFDenialBecausePressForce1") +
                                        units_.Text(zdForce, press) +
                                        ZebLanguageText("ADFDenialBecausePressForce2") +
                                        units_.Text(zdForce, force) + " !"};
  }
  // Any value other than 1, including the 0 of a definition without the entry, selects the passive
  // mass.
  const double moved_mass = actuator.MovedPart == 1 ? actuator.ActiveMass : actuator.PassiveMass;
  // Falls back to the largest number where stroke and force fall back to 0: in each case a value
  // that cannot be converted counts against the actuator.
  const int64_t friction = units_.ToRaw(zdForce, actuator.Friction).value_or(INT32_MAX);
  // The motor must overcome friction as well as the largest static load. The sum is made in 64
  // bits, so two fallbacks of INT32_MAX do not overflow.
  if (force < friction + RequiredForce(moved_mass)) {
    return {TZebFileCheck::Warning, ZebLanguageText("ADFDenialBecauseAppForce")};
  }
  return {};
}

}  // namespace tav
