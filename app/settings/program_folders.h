#pragma once

#include <string>

namespace tav {

// The folders the program works in, as program paths ending with "\": the program's own folder,
// the current folder at start, the per-user data folder and the folder of configuration files
// with its default.
struct TProgramFolders {
  std::string ProgramDir;
  std::string StartDir;
  std::string AppDataDir;
  std::string ConfigurationDir;
  std::string DefaultConfigurationDir;
};

// The per-user data folder, made with what is missing of it: $XDG_DATA_HOME (else
// ~/.local/share), "Tavrio" and, unless empty, the program label; in it "DOC\RefDoc\" and
// "Configurations\TVK\". Raises when a folder cannot be made.
std::string CreateAppDataFolders(const std::string& program_label);

// Makes the folder with the folders above it that are missing; raises when it cannot.
void ForceFolder(const std::string& program_path);

}  // namespace tav
