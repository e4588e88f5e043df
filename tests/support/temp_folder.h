#pragma once

#include <string>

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

 private:
  std::string path_;
};

}  // namespace tav::test
