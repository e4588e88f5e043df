#pragma once

#include <map>
#include <string>

#include "tests/script/script_test_support.h"

namespace tav::test {

// The program's storage manager as the start-up creates it, with the program folder "prog" in
// a temporary folder and the current folder moved to its "work" for the test's time.
class TStorageSetup {
 public:
  TStorageSetup();
  ~TStorageSetup();
  TStorageSetup(const TStorageSetup&) = delete;
  TStorageSetup& operator=(const TStorageSetup&) = delete;

  // The program path of a name below the temporary folder ("prog/Archives/Config.sla").
  std::string PathOf(const std::string& name) const;

  TTempFolder folder;

 private:
  std::string previous_folder_;
};

// The bytes of an archive entry as the archive format lays it out.
std::string EntryBytes(const std::string& name, const std::string& data,
                       const std::string& extra = "");

}  // namespace tav::test
