#pragma once

#include <string>

namespace tav {

enum TFileNamePart : int { fpWhole = 0, fpName = 1, fpFolder = 2, fpExtension = 3 };

// A part of a file name whose folders are separated by "\" or "/": the whole name, the name
// without folder, the folder with its trailing separator, or the extension with its "."; any
// other part gives "".
std::string FileNamePart(const std::string& file_name, int part);

// The file name with its extension replaced by (or, without one, followed by) extension.
std::string ChangeFileExt(const std::string& file_name, const std::string& extension);

}  // namespace tav
