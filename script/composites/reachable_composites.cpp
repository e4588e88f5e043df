#include "script/composites/reachable_composites.h"

#include <unordered_set>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"

namespace tav {

std::vector<TSLComposite*> ReachableComposites(TSLObject* value) {
  std::vector<TSLComposite*> found;
  std::unordered_set<TSLObject*> seen;
  const auto note = [&](TSLObject* object) {
    if (Is<TSLComposite>(object) && seen.insert(object).second) {
      found.push_back(static_cast<TSLComposite*>(object));
    }
  };
  note(value);
  for (size_t i = 0; i < found.size(); ++i) {  // found grows while it is walked
    if (Is<TSLRecord>(found[i])) {
      const auto* record = static_cast<TSLRecord*>(found[i]);
      note(record->RecordType());
      note(record->Values());
    } else if (Is<TSLCollection>(found[i])) {
      const auto* collection = static_cast<TSLCollection*>(found[i]);
      for (int32_t k = 0; k < collection->GetCount(); ++k) note(collection->GetObjAtIndex(k));
    }
  }
  return found;
}

void EmptyReachableComposites(TSLObject* value) {
  std::vector<TRef<TSLComposite>> composites;
  for (TSLComposite* composite : ReachableComposites(value)) composites.emplace_back(composite);
  for (const TRef<TSLComposite>& composite : composites) {
    if (Is<TSLArray>(composite.Get())) static_cast<TSLArray*>(composite.Get())->Clear();
    if (Is<TSLDictionary>(composite.Get())) static_cast<TSLDictionary*>(composite.Get())->Clear();
  }
}

}  // namespace tav
