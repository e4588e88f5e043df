/*
 * Gives a test a folder with a unique name from mkdtemp and resolves the names passed to its
 * methods below it through Path.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tav::test {

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tav_test_XXXXXX").string();
  // mkdtemp fills in the X of pattern and returns that same buffer, which path_ copies.
  path_ = mkdtemp(pattern.data());
}

TTempFolder::~TTempFolder() { std::filesystem::remove_all(path_); }

void TTempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the method returns.
  std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string TTempFolder::ReadFile(const std::string& name) const {
  std::ifstream file(Path(name), std::ios::binary);
  if (!file) return "(missing)";
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool TTempFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(Path(name));
}

std::vector<std::string> TTempFolder::Names(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Path(folder))) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order; sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tav::test
