#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tav::test {

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tav_test_XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TTempFolder::~TTempFolder() { std::filesystem::remove_all(path_); }

void TTempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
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

}  // namespace tav::test
