#pragma once

#include <string>

#include "script/values/sl_object.h"
#include "tests/support/temp_folder.h"

namespace tav::test {

// The program's storage manager for a test's time, with a temporary folder for files the test
// writes.
class TDataStorage {
 public:
  TDataStorage();
  ~TDataStorage();
  TDataStorage(const TDataStorage&) = delete;
  TDataStorage& operator=(const TDataStorage&) = delete;

  // The value that a script text starts with.
  TRef<TSLObject> Decode(const std::string& text) const;
  // The value stored in a file of tests/data.
  TRef<TSLObject> LoadFixture(const std::string& name) const;
  // The program path of a file of tests/data ("units/Units.stx").
  static std::string FixturePath(const std::string& name);
  // The program path of a file that the program ships, kept in app/dist ("MCData/X.csv").
  static std::string ShippedPath(const std::string& name);
  // Writes text into the temporary folder and gives its program path.
  std::string WriteFile(const std::string& name, const std::string& text) const;

  TTempFolder folder;
};

}  // namespace tav::test
