/*
 * Finds, checks and loads the description files of a device's parameter-tree modules and gathers
 * the settings they carry. An online device names its trees through info nodes, an offline or
 * archive device through a configuration file or the wizard; both ways go on to SearchFiles,
 * Conclude and LoadModules. Startup runs this as a state machine on the service status and must be
 * called again while the status is ssStarting. The lists modules_ and hits_ run in parallel: a hit
 * belongs to the module at the same index, so a change to one must be matched in the other.
 */
#include "data/modules/module_service.h"

#include <typeinfo>

#include "data/modules/conf_wizard_trees.h"
#include "device/devices/device.h"
#include "device/language/language_text.h"
#include "device/language/vendor_data.h"
#include "device/login/login_windows.h"
#include "device/vesk/vesk_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/msg_dlg_types.h"
#include "runtime/objects/class_name.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "runtime/text/text_lines.h"
#include "script/composites/sl_array.h"
#include "script/paths/file_name_part.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/values/sl_string.h"

namespace tav {

TConfWizardTrees* ConfWizard = nullptr;

namespace {
constexpr uint16_t kProgramNode = 2;
constexpr uint16_t kTreeFileNode = 5;
constexpr int64_t kConfigVersion = 3;
constexpr int kLastDocument = 19;

// Instance settings that go to the curve settings: the module's key and the settings' key.
constexpr std::pair<const char*, const char*> kCurveKeys[] = {
    {"NumOfCurves", "MaxNumberOfCurves"},       {"StartAddrOfCurves", "CurveBlockStartAddr"},
    {"CurvesBlockSize", "CurvesBlockSize"},     {"CurveHeaderSize", "CurveHeaderSize"},
    {"ProposalCurveLength", "ProposalCurveLength"}, {"CurvesEraseFlash", "CurvesEraseFlash"},
    {"CurveOffsetPtrSize", "CurveOffsetPtrSize"}};

// Builds 17 keys: "NumberOfSampling", three for each of 4 channels ("Ch_1_Dir" to "Ch_4_On") and
// two for each of 2 triggers ("Trig_1_Dir" to "Trig_2_Var").
std::vector<std::string> OsciKeys() {
  std::vector<std::string> keys = {"NumberOfSampling"};
  for (int channel = 1; channel <= 4; ++channel) {
    for (const char* suffix : {"_Dir", "_Var", "_On"}) {
      keys.push_back("Ch_" + std::to_string(channel) + suffix);
    }
  }
  for (int trigger = 1; trigger <= 2; ++trigger) {
    for (const char* suffix : {"_Dir", "_Var"}) {
      keys.push_back("Trig_" + std::to_string(trigger) + suffix);
    }
  }
  return keys;
}

// Without vendor data the messages get an empty text in this place instead of failing on a null
// pointer.
std::string ProductInfo(const char* key) {
  return VendorData ? VendorData->GetProductInfo(key) : "";
}

std::string CompanyInfo(const char* key) {
  return VendorData ? VendorData->GetCompanyInfo(key) : "";
}
}  // namespace

// What a configuration transfer needs of its module service.
class TModuleService::TConfigurationLink final : public TConfigurationHost {
 public:
  explicit TConfigurationLink(TModuleService& service) : service_(service) {}
  TDevice& Device() const override { return service_.Device(); }
  // Builds a new list on each call. A module whose description file is not loaded yet appears with
  // level 0, as the level comes from the file's "ModuleInfo".
  std::vector<TModuleTree> ModuleTrees() const override {
    std::vector<TModuleTree> trees;
    for (const auto& module : service_.modules_)
      trees.push_back({module->TreeLevel, module->TreeName});
    return trees;
  }
  void NotifyCurrentClient() override { service_.provider_.NotifyCurrentClient(&service_); }

 private:
  TModuleService& service_;
};

TModuleService::TModuleService(TDevice& device, TSLNamedCollection& config)
    : TModuleServiceBase(device, config) {}

// Defined here because TConfigurationLink is complete only in this file, and a unique_ptr needs
// the complete type to delete its object.
TModuleService::~TModuleService() = default;

// Creates the transfer on first use and returns the same one afterwards. The link has to exist
// first, since the transfer is constructed on it.
TConfigurationTransfer& TModuleService::Configuration() {
  if (!configuration_) {
    configuration_link_ = std::make_unique<TConfigurationLink>(*this);
    configuration_ =
        std::make_unique<TConfigurationTransfer>(*configuration_link_, DataInterfaces());
  }
  return *configuration_;
}

std::string TModuleService::FirmwareFolder() {
  // The name is appended directly, so the program folder has to end with its separator.
  return CurrentStorageManager().ProgramFolder() + "Firmware";
}

void TModuleService::Startup(bool& busy) {
  switch (GetServiceStatus()) {
    case ssStopped:
      // These values stand until the instance settings of a loaded module replace them.
      cmd_tab_start_addr_ = -1;
      cmd_tab_entry_count_ = -1;
      cmd_tab_erase_mode_ = 3;
      switch (Device().DeviceType()) {
        case dtOnline:
        case dtOffline:
        case dtArchive:
          // Both dictionaries must exist before modules are loaded, as CopyInstanceSettings adds
          // to them without a null check. For an offline device that loading happens within this
          // same call.
          curve_settings_ = MakeRef<TSLDictionary>();
          osci_settings_ = MakeRef<TSLDictionary>();
          if (Device().DeviceType() == dtOnline) {
            StartOnline();
          } else {
            OpenOffline();
          }
          break;
        default:
          Fail("couldn't start module service: unknown device type");
          break;
      }
      break;
    case ssStarting:
      // Until the connection service has started, nothing is done and the status stays ssStarting,
      // so the next call tests again.
      if (!vesk_service_ || vesk_service_->GetServiceStatus() != ssStarted) break;
      // Set before the state test, so that calls made while the reading runs also report busy.
      busy = true;
      if (info_nodes_.State() != TInfoNodeList::nsIdle) break;  // the reading runs
      AddLoginInfoLine("Search for parameter trees in the controller.");
      try {
        // The callback carries the start on to its end and uses this service, which therefore has
        // to outlive the reading.
        info_nodes_.ReadInfoNodes(*vesk_service_, 0,
                                  [this](TInfoNodeList&) { InfoNodesRead(); });
      } catch (const std::exception& error) {
        // The reading did not begin, so busy is taken back. Fail then moves the status to ssError,
        // which keeps the next call from trying again.
        busy = false;
        Fail(Format("couldn't start module service: %s", error.what()));
      }
      break;
    default:
      break;
  }
}

// Checks that both services exist before fetching them, then only sets ssStarting; the reading of
// the info nodes begins in a later Startup call.
void TModuleService::StartOnline() {
  for (const char* name : {"VeskService", "StatusService"}) {
    if (!Device().HasService(name)) {
      Fail(Format("couldn't start module service: the service '%s' is missing", name));
      return;
    }
  }
  // The cast is done on a pointer, so a service of another class gives nullptr, reported below,
  // instead of an exception.
  vesk_service_ = dynamic_cast<TVeskService*>(&Device().GetService("VeskService"));
  status_service_ = &Device().GetService("StatusService");
  if (!vesk_service_) {
    Fail("couldn't start module service: the service 'VeskService' is no connection");
    return;
  }
  SetServiceStatus(ssStarting);
}

void TModuleService::ShutDown(bool&) {
  curve_settings_ = nullptr;
  SetServiceStatus(ssStopped);
}

void TModuleService::Kill() { SetServiceStatus(ssStopped); }

TModuleItem& TModuleService::GetModule(int32_t index) const {
  if (index < 0 || index >= GetModuleCount()) {
    throw Exception(Format("%s.GetModule: index %d out of range", ClassNameOf(typeid(*this)),
                           index));
  }
  return *modules_[static_cast<size_t>(index)];
}

// The first module in list order whose instance settings hold the key decides, even when its value
// is false; later modules are not asked. Modules without a loaded dictionary are passed over, so
// before loading the answer is default_value.
bool TModuleService::IsServiceAvailable(const std::string& service_name,
                                        bool default_value) const {
  for (const auto& module : modules_) {
    const TSLDictionary* dictionary = module->ModuleDict();
    if (!dictionary || !dictionary->Exists("InstanceInfoDict")) continue;
    const auto& settings = As<TSLDictionary>(dictionary->GetObjWithName("InstanceInfoDict"));
    if (settings.Exists(service_name)) return settings.GetBoolean(service_name);
  }
  return default_value;
}

// Returns false for a name it does not know, and for "ProgramStartAddr" while no address has been
// found. "ModuleCount" counts search hits, so it is 0 until files have been searched for.
bool TModuleService::DoGetServiceVar(const std::string& name, std::string& value) const {
  if (SameText(name, "ProgramStartAddr") && program_start_addr_) {
    value = std::to_string(*program_start_addr_);
    return true;
  }
  if (SameText(name, "ModuleCount")) {
    value = std::to_string(hits_.size());
    return true;
  }
  // The drive image scripts walk the trees these files describe; the firmware installation
  // scripts check the trees the drive names, which a compatible file only resembles.
  for (size_t i = 0; i < hits_.size(); ++i) {
    // Names count from 1: "ModuleFile1" is hits_[0]. A module whose file was not found still
    // answers true, with an empty file name.
    const std::string number = std::to_string(i + 1);
    if (SameText(name, "ModuleFile" + number)) {
      value = hits_[i].File;
      return true;
    }
    if (SameText(name, "TreeName" + number)) {
      value = modules_[i]->TreeName;
      return true;
    }
  }
  return false;
}

// Runs when the info nodes are read: collects the tree names, takes the program start address,
// searches the disk and concludes the start. Conclude moves the status to ssStarted or ssError, so
// Startup does not read the nodes again.
void TModuleService::InfoNodesRead() {
  for (int32_t i = 0; i < info_nodes_.GetCount(); ++i) {
    const TInfoNodeItem& node = info_nodes_.GetItem(i);
    if (node.GetNodeType() != kTreeFileNode) continue;
    const std::string tree_name = node.GetName();
    bool known = false;
    // A tree named twice is reported and skipped; a second entry would load the same file again
    // and add its documents twice.
    for (const auto& module : modules_) known = known || SameText(module->TreeName, tree_name);
    if (known) {
      PostShowMessage(tree_name + " already exists in the module list");
      continue;
    }
    AddLoginInfoLine("Parameter tree found: " + tree_name + ".IN2");
    modules_.push_back(std::make_unique<TModuleItem>(tree_name));
  }
  AddLoginInfoLine("");
  // The first program node supplies the address; the loop condition ends the pass once it is set.
  for (int32_t i = 0; i < info_nodes_.GetCount() && !program_start_addr_; ++i) {
    const TInfoNodeItem& node = info_nodes_.GetItem(i);
    if (node.GetNodeType() == kProgramNode) program_start_addr_ = node.GetStartAddress();
  }
  AddLoginInfoLine("Search disk for the requested in2 files: ");
  const TSearch search = SearchFiles(true);
  const std::string firmware = vesk_service_->FirmwareName();
  const std::vector<TFormatArgument> arguments = {ProductInfo("ProgramName"), firmware,
                                                  CompanyInfo("HomePage")};
  Conclude(search, FormattedLanguageText("NotExactINIFile", arguments),
           FormattedLanguageText("UnknownFirmware", arguments), "TreesOnController");
}

// Does the whole offline start in one call, without passing through ssStarting. With
// kCreateOffline as the file name the trees come from the wizard, and without a wizard the module
// list stays empty.
void TModuleService::OpenOffline() {
  config_file_name_ = Device().GetDeviceVar("ConfigFile");
  std::string firmware_release;
  modules_.clear();
  hits_.clear();
  if (config_file_name_ != kCreateOffline) {
    try {
      // On false the message is already posted and the status is ssError, so nothing is left to do
      // here.
      if (!ReadConfigFile(firmware_release)) return;
    } catch (const std::exception& error) {
      // The reading may have failed in the middle of the tree list, so the modules added up to
      // then are dropped.
      modules_.clear();
      Fail(Format("couldn't open configuration file '%s' (%s)", config_file_name_, error.what()));
      PostShowMessage(Format("The configuration file '%s' cannot be read: %s", config_file_name_,
                             error.what()));
      return;
    }
  } else if (ConfWizard) {
    for (int32_t i = 0; i < ConfWizard->GetTreeFileCount(); ++i) {
      modules_.push_back(std::make_unique<TModuleItem>(ConfWizard->GetTreeFileName(i)));
    }
  }
  const TSearch search = SearchFiles(false);
  const std::string program = ProductInfo("ProgramName");
  Conclude(search, FormattedLanguageText("NotExactINIFileOffline", {firmware_release, program}),
           FormattedLanguageText("UnknownFirmwareOffline",
                                 {firmware_release, program, CompanyInfo("HomePage")}),
           "TreesInConfig");
}

// Fills modules_ from the file's tree list. False means a wrong format version; a missing entry or
// unreadable file surfaces as an exception, which OpenOffline turns into a message.
bool TModuleService::ReadConfigFile(std::string& firmware_release) {
  const TRef<TSLStorageObject> stored =
      CurrentStorageManager().GetObjectForReading(config_file_name_);
  const auto& file = As<TSLDictionary>(stored->GetData());
  const auto& info = As<TSLDictionary>(file.GetObjWithName("Info"));
  const int64_t version = info.GetInteger("Version");
  if (info.Exists("FirmwareRelease")) firmware_release = info.GetString("FirmwareRelease");
  // Only the exact version is accepted: with 3 expected, 2 is reported as old and 4 as unknown.
  if (version != kConfigVersion) {
    PostShowMessage(version > kConfigVersion
                        ? "Unknown configuration format version! This configuration cannot be "
                          "imported!"
                        : "Old configuration format version! This configuration cannot be "
                          "imported!");
    SetServiceStatus(ssError);
    return false;
  }
  // A file without trees names no module, as one with an empty list.
  if (!info.Exists("Trees")) return true;
  const auto& trees = As<TSLArray>(info.GetObjWithName("Trees"));
  for (int32_t i = 0; i < trees.GetCount(); ++i) {
    const auto& tree = As<TSLDictionary>(trees.GetObjAtIndex(i));
    modules_.push_back(std::make_unique<TModuleItem>(tree.GetString("TreeName")));
  }
  return true;
}

// Adds one hit per module, also when nothing was found, because other methods pair hits_ and
// modules_ by index. One compatible file clears all_exact, and one missing file clears both flags.
TModuleService::TSearch TModuleService::SearchFiles(bool with_lines) {
  TSearch search;
  hits_.clear();
  const std::string folder = FirmwareFolder();
  for (const auto& module : modules_) {
    TModuleFileHit hit = FindModuleFile(folder, module->TreeName);
    search.all_found = search.all_found && hit.Find != mfNotFound;
    search.all_exact = search.all_exact && hit.Find == mfExact;
    if (with_lines && hit.Find != mfNotFound) {
      AddLoginInfoLine((hit.Find == mfExact ? "in2 file found: " : "Compatible in2 file found: ") +
                       hit.ShownName + ".IN2");
    }
    hits_.push_back(std::move(hit));
  }
  return search;
}

// Decides how the start ends. Three exact files load at once; two exact and one compatible load
// only if the user answers yes; a single missing file ends in ssError after a notice whose answer
// is not used.
void TModuleService::Conclude(const TSearch& search, const std::string& inexact_message,
                              const std::string& unknown_message,
                              const std::string& details_title) {
  if (search.all_found && search.all_exact) {
    if (LoadModules(false) && GetServiceStatus() != ssError) SetServiceStatus(ssStarted);
    return;
  }
  if (search.all_found) {
    if (AskLoginQuestion({inexact_message, Details(details_title), true}) == mrYes) {
      if (LoadModules(false)) SetServiceStatus(ssStarted);
    } else {
      SetServiceStatus(ssError);
    }
    return;
  }
  AskLoginQuestion({unknown_message, Details(details_title), false});
  SetServiceStatus(ssError);
}

// Lists the wanted trees, then the files found for them. The second list is shorter when a file is
// missing, since such a hit has no name to show.
std::string TModuleService::Details(const std::string& title) const {
  std::string details = LanguageText(title) + "\r";
  for (const auto& module : modules_) details += " " + module->TreeName + "\r";
  details += "\r" + LanguageText("AvailableTrees") + "\r";
  for (const TModuleFileHit& hit : hits_) {
    if (hit.Find != mfNotFound) details += " " + FileNamePart(hit.File, fpName) + "\r";
  }
  return details + "\r";
}

// Loads all or nothing: the first module that fails empties both lists, sets ssError and gives
// false, so callers need no handler of their own. Modules that already have a dictionary are
// skipped unless force is set.
bool TModuleService::LoadModules(bool force) {
  mc_data_files_.clear();
  for (size_t i = 0; i < modules_.size(); ++i) {
    TModuleItem& module = *modules_[i];
    if (module.ModuleDict() && !force) continue;
    try {
      LoadModule(module, i < hits_.size() ? hits_[i].File : std::string());
    } catch (const std::exception& error) {
      DebugError(Format("couldn't load module '%s' (%s)", module.TreeName, error.what()));
      const std::string file = i < hits_.size() ? LinuxPath(hits_[i].File) : module.TreeName;
      AddLoginInfoLine(Format("The parameter tree file %s could not be loaded: %s", file,
                              OneLine(error.what())));
      // Must come after both messages are built: module refers to an element of the list and would
      // dangle once it is cleared.
      ClearModules();
      SetServiceStatus(ssError);
      return false;
    }
  }
  return true;
}

// Copies the instance settings before handing over the dictionary, so a module whose settings
// raise an error does not count as loaded.
void TModuleService::LoadModule(TModuleItem& module, const std::string& file) {
  const TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectForReading(file);
  auto& dictionary = As<TSLDictionary>(stored->GetData());
  if (dictionary.Exists("InstanceInfoDict")) {
    CopyInstanceSettings(As<TSLDictionary>(dictionary.GetObjWithName("InstanceInfoDict")));
  }
  module.SetModuleDict(&dictionary);
}

// Called once per loaded module, so the results build up over the list. Data files and documents
// are appended, while for the command table values a later module overwrites an earlier one; the
// order of the modules therefore matters.
void TModuleService::CopyInstanceSettings(const TSLDictionary& settings) {
  const auto integer = [&settings](const char* key) {
    return static_cast<int32_t>(settings.GetInteger(key));
  };
  if (settings.Exists("MCDataFile")) mc_data_files_.push_back(settings.GetString("MCDataFile"));
  if (settings.Exists("StartAddrOfCmdTabEntries")) {
    cmd_tab_start_addr_ = integer("StartAddrOfCmdTabEntries");
  }
  if (settings.Exists("NumOfCmdTabEntries")) cmd_tab_entry_count_ = integer("NumOfCmdTabEntries");
  if (settings.Exists("CmdTabEraseFlash")) cmd_tab_erase_mode_ = integer("CmdTabEraseFlash");
  for (const std::string& key : OsciKeys()) {
    if (settings.Exists(key)) {
      // A copy is added, so that a change to the gathered settings does not reach into the
      // module's own dictionary.
      osci_settings_->AddObject(key, settings.GetObjWithName(key)->CopyObject().Get());
    }
  }
  for (const auto& [key, target] : kCurveKeys) {
    if (settings.Exists(key)) {
      curve_settings_->AddObject(target, settings.GetObjWithName(key)->CopyObject().Get());
    }
  }
  // Gaps in the numbering are allowed: "Document_1" and "Document_3" alone give two entries, in
  // that order. Numbers above kLastDocument are not looked at.
  for (int number = 1; number <= kLastDocument; ++number) {
    const std::string key = "Document_" + std::to_string(number);
    if (settings.Exists(key)) documents_.push_back(settings.GetString(key));
  }
}

void TModuleService::ClearModules() {
  modules_.clear();
  hits_.clear();
}

// Ends a start that cannot go on. The debug output gets the text as it is, the login window a
// single line, and ssError makes further Startup calls do nothing.
void TModuleService::Fail(const std::string& text) {
  DebugError(text);
  AddLoginInfoLine(OneLine(text));
  SetServiceStatus(ssError);
}

}  // namespace tav
