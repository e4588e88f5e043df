#pragma once

#include <string>

#include "script/storage/program_registry.h"

namespace tav {

class TCANDriver;
struct TLoginValues;
struct TProgramFolders;

// The view settings "ViewConfig.ini", in three copies of the one file: the view values
// (section "ViewConfig"), the login values ("LoginConfig") and the CAN driver's values
// ("CANDriverConfig"). Each copy is read from the per-user data folder when the file is there,
// else from the program folder; at close each is saved to the per-user data folder only when
// one of its values changed, the later ones reloading the file first so that each adds its own
// section to what the file holds. The program settings are never written. GUI thread only.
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
  // Writes the whole section "ViewConfig" when one of its values differs from the program's
  // (a missing key differs), and saves the first copy; else nothing.
  void SaveViewValues(const TProgramFolders& folders);
  // Writes the driver's three selections when one differs from the file's (missing keys count
  // as 0), and saves the third copy; else nothing.
  void SaveCANValues(const TProgramFolders& folders, const TCANDriver& driver);
  // Writes the login dialog's values into "LoginConfig" (made when missing, its missing keys
  // given their defaults) when one differs, and saves the second copy; else nothing.
  void SaveLoginValues(const TProgramFolders& folders, const TLoginValues& values);

 private:
  static std::string FileToRead(const TProgramFolders& folders);
  static void Save(const TProgramRegistry& copy, const TProgramFolders& folders);

  TProgramRegistry copies_[3];
};

}  // namespace tav
