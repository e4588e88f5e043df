/*
 * Walks the script values that hold other values and breaks reference cycles, which reference
 * counting alone cannot free. ReachableComposites collects each composite once; the other two
 * functions work on that list. EmptyReachableComposites clears every array and dictionary in it,
 * while LetGo first works out which composites are still held from outside and spares them.
 */
#include "script/composites/reachable_composites.h"

#include <unordered_map>
#include <unordered_set>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"

namespace tav {

namespace {

// Calls visit with each value that composite holds itself, as often as it holds it.
template <typename Visit>
void VisitHeldValues(const TSLComposite* composite, Visit visit) {
  if (Is<TSLRecord>(composite)) {
    const auto* record = static_cast<const TSLRecord*>(composite);
    visit(record->RecordType());
    visit(record->Values());
  } else if (Is<TSLCollection>(composite)) {
    const auto* collection = static_cast<const TSLCollection*>(composite);
    for (int32_t k = 0; k < collection->GetCount(); ++k) visit(collection->GetObjAtIndex(k));
  }
}

void Empty(TSLComposite* composite) {
  if (Is<TSLArray>(composite)) static_cast<TSLArray*>(composite)->Clear();
  if (Is<TSLDictionary>(composite)) static_cast<TSLDictionary*>(composite)->Clear();
}

}  // namespace

std::vector<TSLComposite*> ReachableComposites(TSLObject* value) {
  std::vector<TSLComposite*> found;
  std::unordered_set<TSLObject*> seen;
  const auto note = [&](TSLObject* object) {
    // The insert succeeds only the first time, so shared values are listed once and cycles end.
    if (Is<TSLComposite>(object) && seen.insert(object).second) {
      found.push_back(static_cast<TSLComposite*>(object));
    }
  };
  note(value);
  // An index is used because push_back may move the elements and invalidate iterators.
  for (size_t i = 0; i < found.size(); ++i) VisitHeldValues(found[i], note);  // found grows
  return found;
}

void EmptyReachableComposites(TSLObject* value) {
  // The references keep every composite alive through the second loop, as clearing one may release
  // the last other reference to the next.
  std::vector<TRef<TSLComposite>> composites;
  for (TSLComposite* composite : ReachableComposites(value)) composites.emplace_back(composite);
  for (const TRef<TSLComposite>& composite : composites) Empty(composite.Get());
}

void LetGo(TRef<TSLObject>& value) {
  const std::vector<TSLComposite*> reached = ReachableComposites(value.Get());
  // The references that the composites reached hold among themselves, value's own counted too.
  std::unordered_map<const TSLObject*, int32_t> inside;
  // The caller's own reference counts as inside because it is dropped below.
  if (!reached.empty()) ++inside[value.Get()];
  for (const TSLComposite* composite : reached) {
    VisitHeldValues(composite, [&](const TSLObject* held) {
      if (held) ++inside[held];
    });
  }
  // A composite held from elsewhere stays, and so does everything it reaches.
  std::vector<const TSLComposite*> to_keep;
  for (const TSLComposite* composite : reached) {
    // More references than were counted inside means an outside holder. If arrays A and B hold
    // each other and value refers to A, the inside counts are 2 and 1. With equal RefCounts both
    // go; one further reference to B keeps B and, through it, A.
    if (composite->RefCount() < 0 || composite->RefCount() > inside[composite]) {
      to_keep.push_back(composite);
    }
  }
  std::unordered_set<const TSLObject*> kept;
  while (!to_keep.empty()) {
    const TSLComposite* composite = to_keep.back();
    to_keep.pop_back();
    if (!kept.insert(composite).second) continue;
    VisitHeldValues(composite, [&](const TSLObject* held) {
      if (Is<TSLComposite>(held)) to_keep.push_back(static_cast<const TSLComposite*>(held));
    });
  }
  // Taken only after the comparison, since these references raise RefCount themselves.
  std::vector<TRef<TSLComposite>> unheld;
  for (TSLComposite* composite : reached) {
    if (!kept.count(composite)) unheld.emplace_back(composite);
  }
  // The references in unheld keep the composites alive past this point, until each has been
  // emptied.
  value = nullptr;
  for (const TRef<TSLComposite>& composite : unheld) Empty(composite.Get());
}

}  // namespace tav
