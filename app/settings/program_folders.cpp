/*
 * Finds the user's data folder from the environment and creates the program's folders in it. Paths
 * are kept in the program's form with "\" and go through LinuxPath only when the file system is
 * called.
 */
#include "app/settings/program_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/exception.h"
#include "script/paths/program_path.h"

namespace tav {

namespace {

// The per-user data folder of every program of the desktop.
std::string UserDataHome() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is ignored in favour of HOME.
  std::string folder = data_home && data_home[0] == '/'
                           ? std::string(data_home)
                           : std::string(home ? home : "") + "/.local/share";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

void ForceFolder(const std::string& program_path) {
  // With the error code, a folder that already exists passes quietly and a failure becomes an
  // Exception naming the folder.
  std::error_code error;
  std::filesystem::create_directories(LinuxPath(program_path), error);
  if (error) {
    throw Exception("Folder '" + program_path + "' could not be created: " + error.message());
  }
}

std::string CreateAppDataFolders(const std::string& program_label) {
  std::string folder = ProgramPath(UserDataHome()) + "\\Tavrio\\";
  if (!program_label.empty()) folder += program_label + "\\";
  // Creating these two inner folders also makes the folder that is returned.
  ForceFolder(folder + "DOC\\RefDoc\\");
  ForceFolder(folder + "Configurations\\TVK\\");
  return folder;
}

}  // namespace tav
