/*
 * Cuts file names by text search alone, without a look at the disk.
 */
#include "script/paths/file_name_part.h"

namespace tav {

namespace {
// Where the name part begins.
size_t NameStart(const std::string& file_name) {
  const size_t separator = file_name.find_last_of("\\/");
  return separator == std::string::npos ? 0 : separator + 1;
}

// Where the extension begins, or the size when there is none.
size_t ExtensionStart(const std::string& file_name) {
  const size_t dot = file_name.rfind('.');
  // A dot before the name belongs to a folder: "a.b\c" has no extension. A dot that starts the
  // name does count, so ".profile" is all extension.
  return dot == std::string::npos || dot < NameStart(file_name) ? file_name.size() : dot;
}
}  // namespace

std::string FileNamePart(const std::string& file_name, int part) {
  switch (part) {
    case fpWhole:
      return file_name;
    case fpName:
      return file_name.substr(NameStart(file_name));
    case fpFolder:
      return file_name.substr(0, NameStart(file_name));
    case fpExtension:
      return file_name.substr(ExtensionStart(file_name));
    default:
      return {};
  }
}

std::string ChangeFileExt(const std::string& file_name, const std::string& extension) {
  // The extension must bring its own dot: "x.txt" with ".bak" gives "x.bak".
  return file_name.substr(0, ExtensionStart(file_name)) + extension;
}

}  // namespace tav
