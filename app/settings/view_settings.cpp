/*
 * Keeps the view, CAN and login settings in separate registry copies, each built from the shipped
 * file with the user's file laid over it. Load fills the copies, and ReadViewValues then hands the
 * view section to the program's global objects. The save methods compare current values with a
 * copy and pass only the differing keys to SaveChanges, which merges them into the user's file.
 * Once that file proves unreadable, a shared flag stops all further reading and writing of it, so
 * its content is not overwritten.
 */
#include "app/settings/view_settings.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/settings/login_values.h"
#include "app/settings/program_folders.h"
#include "app/settings/settings_overlay.h"
#include "comm/can/can_driver.h"
#include "data/display/display_modes.h"
#include "data/units/unit_manager.h"
#include "device/language/program_languages.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/values/sl_longint.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/form.h"

namespace tav {

namespace {

// The key's text; when it is missing, the default, which is added.
std::string TextOrAdded(TSLDictionary& section, const std::string& key,
                        const std::string& default_text) {
  if (section.Exists(key)) return section.GetString(key);
  // The default enters the copy in memory only; while it stays there, Differs finds it equal and
  // SaveViewValues does not write it to the user's file.
  section.SetString(key, default_text);
  return default_text;
}

bool Differs(const TSLDictionary& section, const std::string& key, const std::string& value) {
  // A missing key counts as different, so its value gets saved even when it is empty.
  return !section.Exists(key) || section.GetString(key) != value;
}

// The section of the copy, none when it is missing.
const TSLDictionary* SectionOf(const TProgramRegistry& copy, const std::string& name) {
  const TSLDictionary& root = copy.Root();
  // An entry of that name that is no dictionary is treated like a missing section.
  return root.Exists(name) ? dynamic_cast<const TSLDictionary*>(root.GetObjWithName(name))
                           : nullptr;
}

std::string TextOr(const TSLDictionary* section, const std::string& key,
                   const std::string& missing) {
  return section && section->Exists(key) ? section->GetString(key) : missing;
}

int64_t IntegerOr(const TSLDictionary* section, const std::string& key, int64_t missing) {
  // A null section is allowed and gives the missing value, so callers need not check SectionOf's
  // result.
  return section && section->Exists(key) ? section->GetInteger(key) : missing;
}

constexpr const char* kPlaceKeys[] = {"Left", "Top", "Width", "Height"};

// The place kept under the name, in the order of kPlaceKeys; none unless all four are numbers
// that a screen can hold.
std::optional<std::array<int, 4>> PlaceOf(const TSLDictionary& view, const std::string& name) {
  const auto* kept =
      view.Exists(name) ? dynamic_cast<const TSLDictionary*>(view.GetObjWithName(name)) : nullptr;
  if (!kept) return std::nullopt;
  constexpr int64_t kLimit = 100000;  // pixels, beyond any screen
  std::array<int, 4> place{};
  for (size_t i = 0; i < place.size(); ++i) {
    const auto* value = kept->Exists(kPlaceKeys[i])
                            ? dynamic_cast<const TSLLongint*>(kept->GetObjWithName(kPlaceKeys[i]))
                            : nullptr;
    // Left and Top may be negative, as on a screen to the left of the main one, but Width and
    // Height must be at least 1. So -1920, 0, 800, 600 is accepted, while a width of 0 rejects the
    // whole place. The limits also keep the conversion to int exact.
    const int64_t least = i < 2 ? -kLimit : 1;
    if (!value || value->Value() < least || value->Value() > kLimit) return std::nullopt;
    place[i] = static_cast<int>(value->Value());
  }
  return place;
}

}  // namespace

// Null means the file must be left alone, and an empty dictionary means there is no file yet.
// Callers have to tell these apart: SaveChanges may create a file in the second case but must not
// write in the first.
TRef<TSLDictionary> TViewSettings::ReadUserFile(const TProgramFolders& folders) {
  const std::string file = folders.AppDataDir + kFileName;
  if (user_file_unreadable_) return nullptr;
  if (!FileExists(file)) return MakeRef<TSLDictionary>();
  // This text is shown when the file can be read but its data is no dictionary; an exception
  // replaces it with its own message.
  std::string error = "it holds no dictionary of settings";
  try {
    const TRef<TSLObject> data = CurrentStorageManager().GetObjectForReading(file)->GetData();
    if (Is<TSLDictionary>(data.Get())) return static_cast<TSLDictionary*>(data.Get());
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Set before the message is shown, so any further call returns null at once, without touching
  // the file or showing a second message.
  user_file_unreadable_ = true;
  MessageDlg("The view settings file '" + LinuxPath(file) + "' could not be read (" + error +
                 "). The program starts with the shipped view settings and leaves the file as "
                 "it is.",
             mtWarning, mbOK);
  return nullptr;
}

void TViewSettings::Reload(TProgramRegistry& copy, const TProgramFolders& folders) {
  // The shipped file comes first so that the user's entries win; without a readable user file the
  // copy holds the shipped values alone.
  copy.Load(folders.ProgramDir + kFileName);
  if (const TRef<TSLDictionary> user = ReadUserFile(folders)) OverlaySettings(copy.Root(), *user);
}

void TViewSettings::SaveChanges(const TProgramFolders& folders, const std::string& section,
                                const TSLDictionary& changed) {
  // With nothing changed, no user file or folder is created.
  if (changed.GetCount() == 0) return;
  // The user's file is read afresh and changed, not the merged copy. That keeps shipped values out
  // of it and preserves its other sections and keys.
  const TRef<TSLDictionary> user = ReadUserFile(folders);
  if (!user) return;
  // The changed keys are wrapped under their section's name, as in ViewConfig holding Language, so
  // that OverlaySettings descends into the section and replaces just these keys, not the section
  // as a whole.
  const TRef<TSLDictionary> change = MakeRef<TSLDictionary>();
  change->AddObject(section, changed.CopyObject().Get());
  OverlaySettings(*user, *change);
  ForceFolder(folders.AppDataDir);
  const TRef<TSLStorageObject> storage =
      CurrentStorageManager().CreateObject(folders.AppDataDir + kFileName);
  storage->SetData(user.Get());
  storage->Write();
}

void TViewSettings::Load(const TProgramFolders& folders) {
  for (TProgramRegistry& copy : copies_) Reload(copy, folders);
  copies_[vcView].GetDirKey("ViewConfig");
}

void TViewSettings::ReadViewValues(TProgramFolders& folders) {
  TSLDictionary& view = copies_[vcView].GetDirKey("ViewConfig");
  // Unlike the texts below, a missing Language is not added to the view, so SaveViewValues finds
  // it different and writes it.
  ProgramLanguages.Language = view.Exists("Language") ? view.GetString("Language") : "English";
  ProgramLanguages.InfoSysLanguage = TextOrAdded(view, "InfoSysLanguage", "");
  DisplayModes.UPIDDispMode = TextOrAdded(view, "UPIDDispMode", "HEX");
  DisplayModes.RawDataDispMode = TextOrAdded(view, "RawDataDispMode", "HEX");
  DisplayModes.RelParFilterMode = TextOrAdded(view, "RelParFilterMode", "Disabled");
  // Metric is set first and stays when the key is missing.
  UnitManager->SetUnitSystem(usMetric);
  if (view.Exists("UnitSystem")) {
    UnitManager->SetUnitSystem(StrToUnitSystem(view.GetString("UnitSystem")));
  }
  // The default holds unless the kept folder exists. A kept folder that is gone stays in the view
  // but not in folders, so SaveViewValues sees a difference and saves the default in its place.
  folders.ConfigurationDir = folders.DefaultConfigurationDir;
  if (!view.Exists("ConfigurationDir")) {
    view.SetString("ConfigurationDir", folders.DefaultConfigurationDir);
  } else if (DirectoryExists(view.GetString("ConfigurationDir"))) {
    folders.ConfigurationDir = view.GetString("ConfigurationDir");
  }
}

// Compares against the view copy as it stands in memory, without reloading it first, so it relies
// on Load having filled the copy.
void TViewSettings::SaveViewValues(const TProgramFolders& folders) {
  const TSLDictionary& view = copies_[vcView].GetDirKey("ViewConfig");
  const std::pair<const char*, std::string> texts[] = {
      {"Language", ProgramLanguages.Language},
      {"InfoSysLanguage", ProgramLanguages.InfoSysLanguage},
      {"UPIDDispMode", DisplayModes.UPIDDispMode},
      {"RawDataDispMode", DisplayModes.RawDataDispMode},
      {"RelParFilterMode", DisplayModes.RelParFilterMode},
      {"ConfigurationDir", folders.ConfigurationDir},
  };
  const TRef<TSLDictionary> changed = MakeRef<TSLDictionary>();
  for (const auto& [key, value] : texts) {
    if (Differs(view, key, value)) changed->SetString(key, value);
  }
  // Units are compared as parsed values, not as texts, so a different spelling of the same system
  // is no change.
  if (!view.Exists("UnitSystem") ||
      StrToUnitSystem(view.GetString("UnitSystem")) != UnitManager->UnitSystem()) {
    changed->SetString("UnitSystem", UnitSystemToStr(UnitManager->UnitSystem()));
  }
  SaveChanges(folders, "ViewConfig", *changed);
}

// Saves this one key at once and leaves other changed view values for SaveViewValues. Updating the
// copy at the end keeps that later save from finding the same difference again.
void TViewSettings::SaveLanguage(const TProgramFolders& folders) {
  TSLDictionary& view = copies_[vcView].GetDirKey("ViewConfig");
  const std::string& language = ProgramLanguages.InfoSysLanguage;
  if (!Differs(view, "InfoSysLanguage", language)) return;
  const TRef<TSLDictionary> changed = MakeRef<TSLDictionary>();
  changed->SetString("InfoSysLanguage", language);
  SaveChanges(folders, "ViewConfig", *changed);
  view.SetString("InfoSysLanguage", language);  // what the file holds now
}

void TViewSettings::RestoreWindowPlace(const std::string& name, TForm& form) {
  const std::optional<std::array<int, 4>> place =
      PlaceOf(copies_[vcView].GetDirKey("ViewConfig"), name);
  // Without a complete, valid place the form keeps both its bounds and its position mode.
  if (!place) return;
  const auto [left, top, width, height] = *place;
  form.SetBounds(left, top, width, height);
  form.SetPosition(poDesigned);
}

void TViewSettings::SaveWindowPlace(const TProgramFolders& folders, const std::string& name,
                                    const TForm& form) {
  // A form that was not placed has no bounds worth keeping, so an earlier place in the file stays.
  if (!form.Placed()) return;
  const std::array<int, 4> place = {form.Left(), form.Top(), form.Width(), form.Height()};
  TProgramRegistry& copy = copies_[vcView];
  // Reloading makes the comparison run against what the files hold now, not what they held at the
  // start.
  Reload(copy, folders);
  const TSLDictionary* view = SectionOf(copy, "ViewConfig");
  // An absent or invalid kept place compares unequal to any place, so it is written anew.
  if (view && PlaceOf(*view, name) == place) return;
  const TRef<TSLDictionary> kept = MakeRef<TSLDictionary>();
  // The array follows the order of kPlaceKeys: {100, 50, 800, 600} is stored as Left 100, Top 50,
  // Width 800, Height 600.
  for (size_t i = 0; i < place.size(); ++i) kept->SetInteger(kPlaceKeys[i], place[i]);
  const TRef<TSLDictionary> changed = MakeRef<TSLDictionary>();
  changed->AddObject(name, kept.Get());
  SaveChanges(folders, "ViewConfig", *changed);
}

void TViewSettings::SaveCANValues(const TProgramFolders& folders, const TCANDriver& driver) {
  TProgramRegistry& copy = copies_[vcCAN];
  Reload(copy, folders);
  const TSLDictionary* settings = SectionOf(copy, "CANDriverConfig");
  const std::pair<const char*, int64_t> values[] = {
      {"InterfaceSelection", driver.InterfaceSelection()},
      {"BaudRateSelection", driver.BaudRateSelection()},
      {"VeskMasterMACID", driver.MasterNode()},
  };
  const TRef<TSLDictionary> changed = MakeRef<TSLDictionary>();
  for (const auto& [key, value] : values) {
    // A missing key counts as 0: a driver value of 0 is then not written, but it is written over a
    // kept 5.
    if (IntegerOr(settings, key, 0) != value) changed->SetInteger(key, value);
  }
  SaveChanges(folders, "CANDriverConfig", *changed);
}

void TViewSettings::SaveLoginValues(const TProgramFolders& folders, const TLoginValues& values) {
  TProgramRegistry& copy = copies_[vcLogin];
  Reload(copy, folders);
  const TSLDictionary* settings = SectionOf(copy, "LoginConfig");
  // A default-constructed TLoginValues supplies what a missing key stands for. With no PortName in
  // the files, "COM1" is therefore no change and is not written, while "COM2" is.
  const TLoginValues defaults;
  const std::tuple<const char*, int64_t, int64_t> numbers[] = {
      {"DevMACID", values.DevMACID, defaults.DevMACID},
      {"IPAddress", values.IPAddress, defaults.IPAddress},
      {"GroupSelEnabled", values.GroupSelEnabled, defaults.GroupSelEnabled},
      {"GroupNumber", values.GroupNumber, defaults.GroupNumber}};
  const std::tuple<const char*, std::string, std::string> texts[] = {
      {"PortName", values.PortName, defaults.PortName},
      {"UserName", values.UserName, defaults.UserName},
      {"ShowObjectInspector", values.ShowObjectInspector ? "TRUE" : "FALSE", "TRUE"},
      {"InterfaceName", values.InterfaceName, defaults.InterfaceName}};
  // Numbers and texts gather in one dictionary, so the file is written at most once.
  const TRef<TSLDictionary> changed = MakeRef<TSLDictionary>();
  for (const auto& [key, value, missing] : numbers) {
    if (IntegerOr(settings, key, missing) != value) changed->SetInteger(key, value);
  }
  for (const auto& [key, value, missing] : texts) {
    if (TextOr(settings, key, missing) != value) changed->SetString(key, value);
  }
  SaveChanges(folders, "LoginConfig", *changed);
}

}  // namespace tav
