#pragma once

#include <string>

namespace tav {

// Paths as the program's own texts write them (settings, scripts, archive names): folders
// separated by "\" (a "/" counts as one too), an optional drive letter, names that compare without
// regard to case. Every file the program opens by such a name goes through LinuxPath.

// The Linux path of a program path: separators become "/", a drive letter stands for the root,
// and each name that does not exist as written is looked up without regard to case among the
// names of its folder (the first in sorted order when several match). Names that match nothing
// stay as written, so the path of a file still to be created keeps its spelling.
std::string LinuxPath(const std::string& program_path);

// The program path of a Linux path (or of a name from outside, such as a file dialog's): every
// "/" becomes "\".
std::string ProgramPath(const std::string& linux_path);

bool FileExists(const std::string& program_path);  // a file, not a folder
bool DirectoryExists(const std::string& program_path);

// The file of the running program, as a program path.
std::string ProgramFile();
// The folder of the running program, as a program path ending with "\".
std::string ProgramFolder();
// The current folder as a program path, without a trailing "\".
std::string CurrentFolder();

}  // namespace tav
