// The loading of an actuator definition: finding the file, its checks, and building the values,
// parameters and pages it declares.
#include <filesystem>

#include "data/modules/module_file_search.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/language/language_text.h"
#include "device/status/status_service.h"
#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "tools/motor_wizard/mot_wiz_edition.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {
// These ids go to ParameterService as given, either through GetParameter or through RawValue.
// RawValue answers 0 for an id the drive lacks, so each comparison below must also make sense for
// 0.
constexpr int32_t kAdfNameUPID = 6220;
constexpr int32_t kMainVersionUPID = 1370;
constexpr int32_t kSubVersionUPID = 1371;
constexpr int32_t kDriveKindUPID = 1417;
constexpr int64_t kZebDrive = 8;
// Compared for equality in IsCompatible: a definition of version 10 or 12 is refused just like one
// without a version.
constexpr int64_t kDefinitionVersion = 11;
// The bound AddPages puts on a PageID: 0 to 17 are accepted, 18 or a negative one aborts the load.
constexpr int32_t kPageCount = 18;

// The key itself where the language table lacks it, so that no message box comes up empty.
std::string FormattedText(const std::string& key, const std::vector<TFormatArgument>& arguments) {
  const std::string text = FormattedInfoSysText(key, arguments);
  return text.empty() ? key : text;
}

void ShowError(const std::string& text) { MessageDlg(text, mtError, mbOK); }

// A name read from the drive that could reach outside the folder or match other files.
bool IsUnsafeName(const std::string& name) {
  // The cast matters where char is signed: a byte such as 0xE4 would be negative, hence below
  // 0x20, and an accented name would be taken for one with control characters.
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  // A single dot passes, so "A1.2" is looked up, while ".." is refused anywhere in the name, even
  // in "A..2".
  return name.find_first_of("\\/*?") != std::string::npos || name.find("..") != std::string::npos;
}

std::string Version(int64_t main, int64_t sub) {
  return std::to_string(main) + "." + std::to_string(sub);
}
}  // namespace

// The services are looked up first because the search for the file already reads the drive's
// parameters. Device and the service fields keep pointing to this device even when the load fails
// or the user cancels.
bool TMotWizManager::LoadADF(TDevice& device, bool new_actuator) {
  NewActuator = new_actuator;
  LookUpServices(device);
  Device = &device;
  bool picked = false;
  const std::string file = FindDefinitionFile(picked);
  const bool loaded = !file.empty() && Load(file, picked);
  // NewActuator is read again here because Load sets it for a picked file. A call with
  // new_actuator false that ended in the file dialog therefore leaves FinishReached false as well.
  if (loaded) FinishReached = !NewActuator;
  // The flag holds for the length of one load only, so it is reset after a failure too.
  NewActuator = false;
  return loaded;
}

void TMotWizManager::LookUpServices(TDevice& device) {
  // A service the device lacks is cleared, so that no field points into another device.
  const auto service = [&device](const char* name) {
    // Presence is asked first because GetService returns a reference and has no way to report an
    // absent service.
    return device.HasService(name) ? &device.GetService(name) : nullptr;
  };
  // The cast of a null pointer gives null, and so does a service of another type; users of these
  // fields have to test them for null.
  ParameterService = dynamic_cast<TParameterService*>(service("ParameterService"));
  ZebConfiguratorService = service("ZebConfiguratorService");
  UnitService = dynamic_cast<TUnitService*>(service("UnitService"));
  StatusService = dynamic_cast<TStatusService*>(service("StatusService"));
}

// Returns an empty string whenever the load should end quietly: the drive has no name parameter,
// the user declines to choose, or the dialog is cancelled. Any message has been shown by then.
std::string TMotWizManager::FindDefinitionFile(bool& picked) {
  picked = NewActuator;
  if (NewActuator) return PickFile();
  TParameter* node = ParameterService ? ParameterService->GetParameter(kAdfNameUPID) : nullptr;
  if (!node) {
    ShowMessage("Missing or incompatible software! The motor wizard cannot be started!");
    return "";
  }
  const std::string name = node->GetValueText(usSI, node->GetDisplayMode()).Value;
  const std::string wanted = name + ".adf";
  // A refused name is handled like one without a file: the user is told it was not found and may
  // pick another.
  if (!IsUnsafeName(name)) {
    if (auto found = FindFirstFile(program_dir_ + "Motors", wanted)) return *found;
  }
  // With an empty name there is nothing to report as not found, so the question is skipped and the
  // file dialog opens at once.
  if (!name.empty() &&
      MessageDlg(FormattedText("ADF_not_Found", {wanted}), mtWarning, mbYesNo) != mrYes) {
    return "";
  }
  // From here the file counts as the user's choice, so Load applies the full check and treats the
  // actuator as new.
  picked = true;
  return PickFile();
}

// The dialog is a member and keeps its state between calls, so the file name of the last choice is
// cleared before it opens again.
std::string TMotWizManager::PickFile() {
  open_dialog_.Filter = "Actuator Data Files(*.adf)|*.adf";
  open_dialog_.SetFileName("");
  open_dialog_.InitialDir = program_dir_ + "Motors";
  open_dialog_.DefaultExt = "adf";
  return open_dialog_.Execute() ? open_dialog_.FileName() : "";
}

// Each key is tested for existence and type before its value is read, so a foreign or damaged file
// gives false here instead of an exception from a cast.
bool TMotWizManager::IsCompatible(const TSLObject* data) const {
  if (!Is<TSLDictionary>(data)) return false;
  const auto& definition = As<TSLDictionary>(data);
  if (!definition.Exists("Type") || !definition.Exists("Version")) return false;
  const TSLObject* type = definition.GetObjWithName("Type");
  const TSLObject* version = definition.GetObjWithName("Version");
  return Is<TSLString>(type) && As<TSLString>(type).Value() == "Actuator Definition File" &&
         Is<TSLLongint>(version) && As<TSLLongint>(version).Value() == kDefinitionVersion;
}

// The version test applies only if the definition gives both parts of the minimum; with one of
// them alone it is skipped.
bool TMotWizManager::PassesFullCheck(const TSLDictionary& definition) const {
  if (definition.Exists("MinMCMainVersion") && definition.Exists("MinMCSubVersion")) {
    const int64_t main = definition.GetInteger("MinMCMainVersion");
    const int64_t sub = definition.GetInteger("MinMCSubVersion");
    const int64_t drive_main = RawValue(kMainVersionUPID);
    const int64_t drive_sub = RawValue(kSubVersionUPID);
    // The main version decides and the sub version counts only on a tie. For a minimum of 3.5, a
    // drive with 3.4 is refused, and 3.5 and 4.0 pass. A drive without the version parameters
    // counts as 0.0.
    if (drive_main < main || (drive_main == main && drive_sub < sub)) {
      ShowError(FormattedText("ADF_not_compatible_with_MC",
                              {Version(main, sub), Version(drive_main, drive_sub)}));
      return false;
    }
  }
  if (edition_ && !edition_->AdfSupportsZebConfigurator(definition)) {
    ShowError(FormattedText("ADF_not_compatible_with_PC", {}));
    return false;
  }
  return true;
}

// Works in two phases. Until the swap, everything is built aside and a failure needs no undoing;
// after it, the change propagation runs on the new definition and a failure has to put the old one
// back.
bool TMotWizManager::Load(const std::string& file, bool picked) {
  std::unique_ptr<TDefinition> previous;
  try {
    const TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectForReading(file);
    const TRef<TSLObject> data = stored->GetData();
    if (!IsCompatible(data.Get())) {
      ShowError(FormattedText("ADF_not_compatible_with_PC", {}));
      return false;
    }
    const auto& definition = As<TSLDictionary>(data.Get());
    if (picked) {
      if (!PassesFullCheck(definition)) return false;
      // Set before Build, because StartValues hands the flag to every parameter that takes its
      // start values from the drive.
      NewActuator = true;
      KeepActualValues = false;
    }
    // Build runs before the exchange, so if it throws, definition_ is untouched and previous stays
    // null.
    previous = std::exchange(definition_, Build(definition, file));
    current_page_ = 0;
    // Both values get the same text, so the name does not show up in the change list as a
    // deviation from the recommendation.
    if (auto* name = dynamic_cast<TWizParString*>(GetParameter("ADF_Name"))) {
      name->Value = name->ActualValue = definition_->adf_name;
    }
    // This has to follow the swap: ParameterChanged finds its parameters by name in definition_,
    // not in the object Build returned.
    for (int32_t i = 0; i < GetParameterCount(); ++i) {
      ParameterChanged(GetParameterByIndex(i).Name);
    }
  } catch (const Exception& error) {
    // previous is set only if the exception came after the swap.
    if (previous) definition_ = std::move(previous);
    // An exception in mid-propagation leaves its parameter on this list, and a later change of it
    // would be taken for one already running and not be propagated.
    propagating_.clear();
    ShowError("Invalid actuator definition '" + file + "': " + error.Message());
    return false;
  }
  AdfName = definition_->adf_name;
  return true;
}

std::unique_ptr<TMotWizManager::TDefinition> TMotWizManager::Build(
    const TSLDictionary& definition, const std::string& file) {
  auto loaded = std::make_unique<TDefinition>();
  // Only the last extension is dropped: "Motors/A1.2.adf" gives "A1.2".
  loaded->adf_name = std::filesystem::path(LinuxPath(file)).stem().string();
  if (const TSLArray* values = OptionalArray(definition, "WizardValues")) {
    for (int32_t i = 0; i < values->GetCount(); ++i) {
      const auto& entry = As<TSLDictionary>(values->GetObjAtIndex(i));
      const std::string type = entry.GetString("Type");
      const TValueClass* value_class = GetValueClass(type);
      // One unknown type aborts the whole load, since other entries may refer to the item by name.
      if (!value_class) throw Exception("no wizard value class for type '" + type + "'");
      std::unique_ptr<TWizardValue> value = (*value_class)(entry);
      // Copied first because the order in which a call's arguments are evaluated is not fixed, and
      // the pointer may already have been moved from when its name is read.
      const std::string name = value->Name;
      loaded->values.Add(name, std::move(value));
    }
  }
  const bool zeb = IsZebDrive();
  for (const char* key : {"MCParameters", "ZebParameters"}) {
    const TSLArray* parameters = OptionalArray(definition, key);
    // The first letter tells the two keys apart: the "ZebParameters" are loaded only for a drive
    // of that kind, and after the "MCParameters".
    if (!parameters || (key[0] == 'Z' && !zeb)) continue;
    for (int32_t i = 0; i < parameters->GetCount(); ++i) {
      const auto& entry = As<TSLDictionary>(parameters->GetObjAtIndex(i));
      const std::string type = entry.GetString("Type");
      const TParameterClass* parameter_class = GetParameterClass(type);
      if (!parameter_class) throw Exception("no wizard parameter class for type '" + type + "'");
      std::unique_ptr<TWizardParameter> parameter = (*parameter_class)(entry, ParameterService);
      const std::string name = parameter->Name;
      loaded->parameters.Add(name, std::move(parameter));
    }
  }
  // Pages come after all parameters, because their visibility conditions look up names in
  // loaded.parameters.
  if (const TSLArray* pages = OptionalArray(definition, "WizardPages")) AddPages(*loaded, *pages);
  if (const TSLArray* pages = OptionalArray(definition, "ZebWizardPages"); pages && zeb) {
    AddPages(*loaded, *pages);
  }
  StartValues(*loaded);
  return loaded;
}

void TMotWizManager::AddPages(TDefinition& loaded, const TSLArray& pages) const {
  for (int32_t i = 0; i < pages.GetCount(); ++i) {
    const auto& entry = As<TSLDictionary>(pages.GetObjAtIndex(i));
    const int64_t page_id = entry.GetInteger("PageID");
    // Tested before visibility, so a wrong PageID fails the load even on a page that would be
    // hidden.
    if (page_id < 0 || page_id >= kPageCount) {
      throw Exception("PageID " + std::to_string(page_id) + " is not a page");
    }
    TSLArray& info = As<TSLArray>(entry.GetObjWithName("PageInfo"));
    // Only an explicit false hides the page, and only in the edition; an entry without the key
    // stays visible.
    bool visible = !(edition_ && entry.Exists("ZebConfiguratorVisibility") &&
                     !entry.GetBoolean("ZebConfiguratorVisibility"));
    if (const TSLArray* needed = OptionalArray(entry, "VisibleIfParsExisting")) {
      for (int32_t n = 0; n < needed->GetCount(); ++n) {
        const std::string name = As<TSLString>(needed->GetObjAtIndex(n)).Value();
        const TWizardParameter* parameter = loaded.parameters.Find(name);
        // An undeclared name is an error in the definition, whereas a declared parameter that the
        // drive lacks just hides the page. The loop goes on after hiding, so the remaining names
        // are still checked.
        if (!parameter) throw Exception("page needs the undeclared parameter '" + name + "'");
        if (!ParameterService || !ParameterService->GetParameter(parameter->TreeUPID)) {
          visible = false;
        }
      }
    }
    if (!visible) continue;
    // The two lists grow together, so one index serves GetPageCount and GetPageInfo alike. The
    // info is held by reference count because Load's own hold on the file's data ends with the
    // call.
    loaded.visible_pages.push_back(static_cast<int32_t>(page_id));
    loaded.page_infos.emplace_back(&info);
  }
}

void TMotWizManager::StartValues(TDefinition& loaded) const {
  for (int32_t i = 0; i < loaded.parameters.Count(); ++i) {
    TWizardParameter& parameter = loaded.parameters.At(i);
    const TParameter* node =
        ParameterService ? ParameterService->GetParameter(parameter.TreeUPID) : nullptr;
    // The write sequence and the change list rely on this flag; without a parameter service it is
    // false for every parameter.
    parameter.InTree = node != nullptr;
    if (node) parameter.TakeStartValues(*node, NewActuator);
  }
}

bool TMotWizManager::IsZebDrive() const { return RawValue(kDriveKindUPID) == kZebDrive; }

int64_t TMotWizManager::RawValue(int32_t upid) const {
  // A parameter the drive lacks and one that holds 0 look the same to the caller.
  const TParameter* node = ParameterService ? ParameterService->GetParameter(upid) : nullptr;
  return node ? node->GetRawValue() : 0;
}

}  // namespace tav
