#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/storage/sl_archive.h"

namespace tav {

// The archives open in the program, one per file, so that every storage object and script that
// opens a file works on the same entries. The manager does not hold them: an archive lives while
// somebody holds it and leaves the list when it is destroyed. GUI thread only.
class TArchiveManager {
 public:
  // The open archive of the file, whatever its debug flag; else the file opened anew. A relative
  // name counts from the current folder at the time of opening.
  TRef<TSLArchive> OpenArchive(const std::string& file_name, bool debug_info);
  TRef<TSLArchive> GetArchive(const std::string& file_name) {
    return OpenArchive(file_name, false);
  }
  int32_t GetCount() const { return static_cast<int32_t>(archives_.size()); }

 private:
  struct TNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  void ArchiveDestroy(TSLArchive& archive);

  std::map<std::string, TSLArchive*, TNameLess> archives_;  // names compare without case
};

// The program's archive manager; lives as long as the program.
extern TArchiveManager& ArchiveManager;

}  // namespace tav
