#include "app/settings/view_settings.h"

#include "app/settings/login_values.h"
#include "app/settings/program_folders.h"
#include "comm/can/can_driver.h"
#include "data/display/display_modes.h"
#include "data/units/unit_manager.h"
#include "device/language/program_languages.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"

namespace tav {

namespace {

// The key's text; when it is missing, the default, which is added.
std::string TextOrAdded(TSLDictionary& section, const std::string& key,
                        const std::string& default_text) {
  if (section.Exists(key)) return section.GetString(key);
  section.SetString(key, default_text);
  return default_text;
}

bool Differs(const TSLDictionary& section, const std::string& key, const std::string& value) {
  return !section.Exists(key) || section.GetString(key) != value;
}

}  // namespace

std::string TViewSettings::FileToRead(const TProgramFolders& folders) {
  const std::string per_user = folders.AppDataDir + kFileName;
  return FileExists(per_user) ? per_user : folders.ProgramDir + kFileName;
}

void TViewSettings::Save(const TProgramRegistry& copy, const TProgramFolders& folders) {
  ForceFolder(folders.AppDataDir);
  copy.Save(folders.AppDataDir + kFileName);
}

void TViewSettings::Load(const TProgramFolders& folders) {
  const std::string file = FileToRead(folders);
  for (TProgramRegistry& copy : copies_) copy.Load(file);
  copies_[vcView].GetDirKey("ViewConfig");
}

void TViewSettings::ReadViewValues(TProgramFolders& folders) {
  TSLDictionary& view = copies_[vcView].GetDirKey("ViewConfig");
  ProgramLanguages.Language = view.Exists("Language") ? view.GetString("Language") : "English";
  ProgramLanguages.InfoSysLanguage = TextOrAdded(view, "InfoSysLanguage", "");
  DisplayModes.UPIDDispMode = TextOrAdded(view, "UPIDDispMode", "HEX");
  DisplayModes.RawDataDispMode = TextOrAdded(view, "RawDataDispMode", "HEX");
  DisplayModes.RelParFilterMode = TextOrAdded(view, "RelParFilterMode", "Disabled");
  UnitManager->SetUnitSystem(usMetric);
  if (view.Exists("UnitSystem")) {
    UnitManager->SetUnitSystem(StrToUnitSystem(view.GetString("UnitSystem")));
  }
  folders.ConfigurationDir = folders.DefaultConfigurationDir;
  if (!view.Exists("ConfigurationDir")) {
    view.SetString("ConfigurationDir", folders.DefaultConfigurationDir);
  } else if (DirectoryExists(view.GetString("ConfigurationDir"))) {
    folders.ConfigurationDir = view.GetString("ConfigurationDir");
  }
}

void TViewSettings::SaveViewValues(const TProgramFolders& folders) {
  TSLDictionary& view = copies_[vcView].GetDirKey("ViewConfig");
  const std::string unit_system = UnitSystemToStr(UnitManager->UnitSystem());
  const bool changed =
      Differs(view, "Language", ProgramLanguages.Language) ||
      !view.Exists("UnitSystem") ||
      StrToUnitSystem(view.GetString("UnitSystem")) != UnitManager->UnitSystem() ||
      Differs(view, "InfoSysLanguage", ProgramLanguages.InfoSysLanguage) ||
      Differs(view, "UPIDDispMode", DisplayModes.UPIDDispMode) ||
      Differs(view, "RawDataDispMode", DisplayModes.RawDataDispMode) ||
      Differs(view, "RelParFilterMode", DisplayModes.RelParFilterMode) ||
      Differs(view, "ConfigurationDir", folders.ConfigurationDir);
  if (!changed) return;
  view.SetString("Language", ProgramLanguages.Language);
  view.SetString("UnitSystem", unit_system);
  view.SetString("InfoSysLanguage", ProgramLanguages.InfoSysLanguage);
  view.SetString("UPIDDispMode", DisplayModes.UPIDDispMode);
  view.SetString("RawDataDispMode", DisplayModes.RawDataDispMode);
  view.SetString("RelParFilterMode", DisplayModes.RelParFilterMode);
  view.SetString("ConfigurationDir", folders.ConfigurationDir);
  Save(copies_[vcView], folders);
}

void TViewSettings::SaveCANValues(const TProgramFolders& folders, const TCANDriver& driver) {
  TProgramRegistry& copy = copies_[vcCAN];
  copy.Load(FileToRead(folders));
  TSLDictionary& settings = copy.GetDirKey("CANDriverConfig");
  const std::pair<const char*, int64_t> values[] = {
      {"InterfaceSelection", driver.InterfaceSelection()},
      {"BaudRateSelection", driver.BaudRateSelection()},
      {"VeskMasterMACID", driver.MasterNode()},
  };
  bool changed = false;
  for (const auto& [key, value] : values) {
    if (!settings.Exists(key)) settings.SetInteger(key, 0);
    changed = changed || settings.GetInteger(key) != value;
  }
  if (!changed) return;
  for (const auto& [key, value] : values) settings.SetInteger(key, value);
  Save(copy, folders);
}

void TViewSettings::SaveLoginValues(const TProgramFolders& folders, const TLoginValues& values) {
  TProgramRegistry& copy = copies_[vcLogin];
  copy.Load(FileToRead(folders));
  TSLDictionary& root = copy.Root();
  if (!root.Exists("LoginConfig")) root.AddObject("LoginConfig", MakeRef<TSLDictionary>().Get());
  TSLDictionary& settings = copy.GetDirKey("LoginConfig");
  const TLoginValues defaults;
  const std::pair<const char*, int64_t> numbers[] = {{"DevMACID", values.DevMACID},
                                                    {"IPAddress", values.IPAddress},
                                                    {"GroupSelEnabled", values.GroupSelEnabled},
                                                    {"GroupNumber", values.GroupNumber}};
  const std::pair<const char*, std::string> texts[] = {
      {"PortName", values.PortName},
      {"UserName", values.UserName},
      {"ShowObjectInspector", values.ShowObjectInspector ? "TRUE" : "FALSE"},
      {"InterfaceName", values.InterfaceName}};
  if (!settings.Exists("DevMACID")) settings.SetInteger("DevMACID", defaults.DevMACID);
  if (!settings.Exists("IPAddress")) settings.SetInteger("IPAddress", defaults.IPAddress);
  if (!settings.Exists("GroupSelEnabled")) {
    settings.SetInteger("GroupSelEnabled", defaults.GroupSelEnabled);
  }
  if (!settings.Exists("GroupNumber")) settings.SetInteger("GroupNumber", defaults.GroupNumber);
  if (!settings.Exists("PortName")) settings.SetString("PortName", defaults.PortName);
  if (!settings.Exists("UserName")) settings.SetString("UserName", defaults.UserName);
  if (!settings.Exists("ShowObjectInspector")) settings.SetString("ShowObjectInspector", "TRUE");
  if (!settings.Exists("InterfaceName")) settings.SetString("InterfaceName", defaults.InterfaceName);
  bool changed = false;
  for (const auto& [key, value] : numbers) changed = changed || settings.GetInteger(key) != value;
  for (const auto& [key, value] : texts) changed = changed || settings.GetString(key) != value;
  if (!changed) return;
  for (const auto& [key, value] : numbers) settings.SetInteger(key, value);
  for (const auto& [key, value] : texts) settings.SetString(key, value);
  Save(copy, folders);
}

}  // namespace tav
