#include "tests/slfmt/break_cycles.h"

#include <unordered_set>
#include <vector>

#include "script/sl_collection.h"
#include "script/sl_record.h"

namespace tav::test {

void BreakCycles(TSLObject* value) {
  std::vector<TRef<TSLCollection>> found;
  std::unordered_set<TSLObject*> seen;
  const auto note = [&](TSLObject* object) {
    if (Is<TSLCollection>(object) && seen.insert(object).second) {
      found.emplace_back(static_cast<TSLCollection*>(object));
    }
  };
  note(value);
  for (size_t i = 0; i < found.size(); ++i) {
    TSLCollection& collection = *found[i];
    if (Is<TSLRecord>(&collection)) {  // its elements are those of its values
      note(static_cast<TSLRecord&>(collection).RecordType());
      note(static_cast<TSLRecord&>(collection).Values());
      continue;
    }
    for (int32_t k = 0; k < collection.GetCount(); ++k) note(collection.GetObjAtIndex(k));
  }
  for (const TRef<TSLCollection>& collection : found) {
    if (!Is<TSLRecord>(collection.Get())) collection->Clear();
  }
}

}  // namespace tav::test
