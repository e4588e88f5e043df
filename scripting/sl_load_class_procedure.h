#pragma once

#include <string>

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

class TStorageManager;

// The word "loadclass": pops a library's name, loads the library and announces each class
// name it gives that is not announced yet as a script class of that library. Failures reach
// the script as script errors.
//
// A library is taken only from the folders of the storage manager's search path (the program
// folder first), never from the current folder: a relative name is looked for in those folders,
// an absolute one must lie in one of them, and a name that climbs out of a folder with ".." is
// not found.
class TSLLoadClassProcedure final : public TSLInternalProcedure {
 public:
  explicit TSLLoadClassProcedure(TStorageManager& storage_manager)
      : storage_manager_(storage_manager) {}

  void Execute(TSLContext& context) override;

 private:
  void LoadClasses(const std::string& name);
  bool FindLibrary(const std::string& name, std::string& path) const;

  TStorageManager& storage_manager_;
};

}  // namespace tav
