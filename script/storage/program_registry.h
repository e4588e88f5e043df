#pragma once

#include <cstdint>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

// A settings file as a tree of dictionaries, addressed by paths whose names are separated by
// "\" ("LoginConfig\PortName"); names compare without regard to case. The registry reads and
// changes values that exist and never adds one: a caller that finds a key missing supplies its
// default itself. GUI thread only.
class TProgramRegistry {
 public:
  TProgramRegistry();

  TSLDictionary& Root() const { return *root_; }

  // The value at path. A folder name that is missing raises "<class>: key <path> not found",
  // one that names no dictionary "Invalid class typecast"; a missing last name raises the
  // dictionary's not-found error.
  TSLObject* GetKey(const std::string& path) const;
  // The dictionary at path; when the last name is missing or names something else, raises
  // "<class>.GetDirKey: key <path> not found".
  TSLDictionary& GetDirKey(const std::string& path) const;
  // Changes the integer, or the text, at path; a value of another kind raises "Invalid class
  // typecast". A failure changes nothing.
  void WriteInteger(const std::string& path, int64_t value);
  void WriteString(const std::string& path, const std::string& value);

  // Replaces the tree by the dictionary the storage object name holds (read through the storage
  // manager); anything else, or a failure, leaves the tree empty.
  void Load(const std::string& name);
  // Writes the tree to the storage object name.
  void Save(const std::string& name) const;

 private:
  // The dictionary that holds the last name of path, and that name.
  TSLDictionary& Folder(const std::string& path, std::string& last_name) const;
  std::string ClassName() const;

  TRef<TSLDictionary> root_;
};

}  // namespace tav
