#pragma once

#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/storage/program_registry.h"

namespace tav {

class TCANDriver;
class TForm;
class TSLDictionary;
struct TLoginValues;
struct TProgramFolders;

// The view settings "ViewConfig.ini", in three copies: the view values (section "ViewConfig"),
// the login values ("LoginConfig") and the CAN driver's values ("CANDriverConfig"). Each copy is
// the program folder's file with the per-user data folder's one laid over it, so that a user's
// file that holds some sections or keys takes every other from the shipped one. At close each
// copy writes to the user's file only the values that changed, beside what the file holds; the
// later ones read the file again first. A user's file that cannot be read is named in one
// message, and the run goes on with the shipped settings and never writes it. The program
// settings are never written. GUI thread only.
class TViewSettings {
 public:
  static constexpr const char* kFileName = "ViewConfig.ini";
  enum TCopy { vcView = 0, vcLogin = 1, vcCAN = 2 };

  // Reads the three copies; a missing section "ViewConfig" raises the registry's error.
  void Load(const TProgramFolders& folders);
  TProgramRegistry& Copy(TCopy copy) { return copies_[copy]; }

  // Takes the view values into the program's languages, display modes, unit system and
  // configuration folder, with their defaults for missing keys; the keys "InfoSysLanguage",
  // "UPIDDispMode", "RawDataDispMode", "RelParFilterMode" and "ConfigurationDir" are added to
  // the first copy with them. A "ConfigurationDir" whose folder is gone gives the default.
  void ReadViewValues(TProgramFolders& folders);
  // Writes each of the section "ViewConfig" whose value differs from the program's (a missing
  // key differs) to the user's file; else nothing.
  void SaveViewValues(const TProgramFolders& folders);
  // Writes the information language to the user's file at once, when it differs from what the
  // file holds: a run that ends without closing keeps the user's choice.
  void SaveLanguage(const TProgramFolders& folders);
  // Writes each of the driver's three selections that differs from the file's (missing keys
  // count as 0) to the user's file; else nothing.
  void SaveCANValues(const TProgramFolders& folders, const TCANDriver& driver);
  // Writes each of the login dialog's values that differs from "LoginConfig" (missing keys
  // count as their defaults) to the user's file; else nothing.
  void SaveLoginValues(const TProgramFolders& folders, const TLoginValues& values);
  // A window's place as the user left it, kept across runs in the dictionary of its name in
  // "ViewConfig": "Left" and "Top" of its frame, "Width" and "Height" of its client area.
  // Restore puts the form there, when the first copy holds four numbers for it; Save writes the
  // form's place to the user's file when the form stood on the screen in this run and its place
  // differs from the file's; else nothing.
  void RestoreWindowPlace(const std::string& name, TForm& form);
  void SaveWindowPlace(const TProgramFolders& folders, const std::string& name, const TForm& form);

 private:
  // The shipped file with the user's laid over it, into copy.
  void Reload(TProgramRegistry& copy, const TProgramFolders& folders);
  // What the user's file holds: empty without one, none when it cannot be read (said once).
  TRef<TSLDictionary> ReadUserFile(const TProgramFolders& folders);
  // Adds the changed values, when there are any, to the section of the user's file.
  void SaveChanges(const TProgramFolders& folders, const std::string& section,
                   const TSLDictionary& changed);

  TProgramRegistry copies_[3];
  bool user_file_unreadable_ = false;
};

}  // namespace tav
