#pragma once

#include <memory>
#include <string>

#include "runtime/objects/ref_obj.h"

namespace tav {

class TObjectLoader;
class TSLDictionary;

// The script table of the object loader: which device script writes a storable object of a type
// to a drive ("ObjWriters": dictionaries with "ObjType" and the script's storage path "Name").
// One instance, ObjLoaderManager, lives from the program's start to its end. GUI thread only.
class TObjLoaderManager {
 public:
  static constexpr char kInfoPath[] =
      "archive://Archives\\ObjectLoader\\ObjectLoaderManagerInfo.stx";

  TObjLoaderManager();
  ~TObjLoaderManager();

  // Reads the script table stored at path; raises when it cannot be read or is no dictionary,
  // and the table stays empty then.
  void LoadInfo(const std::string& path);
  std::unique_ptr<TObjectLoader> CreateLoader();
  // The storage path of the first writer of the type; raises "ObjsWriter does not exists."
  // when the table names none, followed by why the table could not be read when it could not.
  std::string GetObjWriter(const std::string& obj_type) const;

 private:
  TRef<TSLDictionary> info_;
  std::string load_failure_;  // the path and the error of a table that could not be read
};

extern TObjLoaderManager* ObjLoaderManager;

}  // namespace tav
