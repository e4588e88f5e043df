#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/objects/ref_obj.h"
#include "script/values/sl_object.h"

namespace tav {

// A storage as debug information names it: its name as registered and the value last decoded
// from it, which the table keeps alive so that the script debugger can still show it.
struct TStorageIDInfo {
  std::string Name;
  TRef<TSLObject> Data;
};

// Numbers storage names for the debug information of decoded values: IDs start at 1 and are
// never given back, 0 stands for no storage (a text decoded from a string). Names compare
// exactly, letter case counting.
class TStorageIDManager {
 public:
  static constexpr uint16_t kNoStorage = 0;

  TStorageIDManager() = default;
  ~TStorageIDManager();  // lets go of the values kept
  TStorageIDManager(const TStorageIDManager&) = delete;
  TStorageIDManager& operator=(const TStorageIDManager&) = delete;

  // The ID of the name, which keeps its ID and its data once registered; a new name gets the
  // next ID with data. When all 65535 IDs are taken a new name gets kNoStorage: its values then
  // name no storage, but still decode.
  uint16_t AddID(const std::string& name, TSLObject* data);
  // kNoStorage gives an empty entry; an ID never given raises "<class>.GetIDInfo: ID <n> does
  // not exist".
  const TStorageIDInfo& GetIDInfo(uint16_t id) const;
  // The value last decoded from the storage; kNoStorage keeps nothing. The value kept before is
  // let go (LetGo).
  void SetData(uint16_t id, TSLObject* data);
  bool FindID(const std::string& name, uint16_t& id) const;
  // The ID whose last decoded value is data.
  bool FindData(const TSLObject* data, uint16_t& id) const;
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }

 private:
  std::vector<TStorageIDInfo> entries_;  // entry i has the ID i + 1
  std::unordered_map<std::string, uint16_t> ids_;
};

}  // namespace tav
