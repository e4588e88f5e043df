#pragma once

#include <string>
#include <vector>

namespace tav::test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;  // "(missing)" when it does not exist
  bool Exists(const std::string& name) const;
  std::vector<std::string> Names(const std::string& folder) const;  // of its entries, sorted

 private:
  std::string path_;
};

}  // namespace tav::test
