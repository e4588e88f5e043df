/*
 * Builds copying, comparing, typed access and walking on the virtual index operations, so that a
 * derived class supplies little more than its storage. Copying, comparing and walking go down into
 * nested collections, and each holds a TSLWalkGuard on the collection it is inside, under its own
 * kind of walk. An assignment makes all its copies before it clears the receiver.
 */
#include "script/composites/sl_collection.h"

#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"
#include "script/composites/sl_named_collection.h"
#include "script/values/sl_string.h"
#include "script/composites/sl_walk_guard.h"

namespace tav {

std::vector<TRef<TSLObject>> TSLCollection::CopiesOfElements(const TSLCollection& source) {
  // Held until the return, because CopyObject on a nested collection comes back here through
  // AssignObject.
  TSLWalkGuard guard(source, swCopy);
  std::vector<TRef<TSLObject>> copies;
  const int32_t count = source.GetCount();
  copies.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const TSLObject* element = source.GetObjAtIndex(i);
    copies.push_back(element ? element->CopyObject() : nullptr);
  }
  return copies;
}

void TSLCollection::SetCapacity(int32_t) {}

void TSLCollection::AssignObject(const TSLObject* source) {
  const auto& from = As<TSLCollection>(source);
  // Name and copies are taken before Clear: when the source is an element of the receiver, Clear
  // may free it, and `from` must not be read after that.
  std::string name = from.Name();
  const std::vector<TRef<TSLObject>> copies = CopiesOfElements(from);
  Clear();
  SetCapacity(static_cast<int32_t>(copies.size()));
  SetName(std::move(name));
  for (const TRef<TSLObject>& copy : copies) Add(copy.Get());
}

bool TSLCollection::IsEqual(const TSLObject* other) const {
  if (!ClassIncludes(other)) return false;
  const auto& peer = *static_cast<const TSLCollection*>(other);
  const int32_t count = GetCount();
  // Equal counts also keep the index within the peer's range in the loop below.
  if (peer.GetCount() != count) return false;
  TSLWalkGuard guard(*this, swEqual);
  for (int32_t i = 0; i < count; ++i) {
    const TSLObject* element = GetObjAtIndex(i);
    // An absent element of the receiver raises even if its peer is absent too, but only once the
    // loop gets there: [1, absent] against [2, absent] is already false at index 0.
    if (!element)
      throw Exception(Format("%s.IsEqual: object at index %d is absent", ClassName(), i));
    if (!element->IsEqual(peer.GetObjAtIndex(i))) return false;
  }
  return true;
}

template <class T>
const T& TSLCollection::ElementAs(int32_t index, const char* operation) const {
  const TSLObject* element = GetObjAtIndex(index);
  if (!element)
    throw Exception(Format("%s.%s: object at index %d is absent", ClassName(), operation, index));
  return As<T>(element);
}

std::string TSLCollection::GetString(int32_t index) const {
  return ElementAs<TSLString>(index, "GetString").Value();
}

void TSLCollection::SetString(int32_t index, const std::string& text) {
  // An index equal to the count must not reach GetObjAtIndex, which refuses it in an array, while
  // SetObjAtIndex appends there.
  if (index < GetCount()) {
    if (TSLObject* element = GetObjAtIndex(index); Is<TSLString>(element)) {
      static_cast<TSLString*>(element)->SetValue(text);
      return;
    }
  }
  SetObjAtIndex(index, MakeRef<TSLString>(text).Get());
}

int64_t TSLCollection::GetInteger(int32_t index) const {
  return ElementAs<TSLLongint>(index, "GetInteger").Value();
}

double TSLCollection::GetReal(int32_t index) const {
  return ElementAs<TSLDouble>(index, "GetReal").Value();
}

void TSLCollection::ForEach(bool include_self, const TForEachCallback& callback,
                            TCycles cycles) {
  bool stop = false;
  if (include_self) {
    callback(TForEachInfo{this, {}, 0, nullptr, 0}, stop);
    if (stop) return;
  }
  // Elements are at level 1 when the start collection was reported as level 0, otherwise at level
  // 0 themselves. All levels share the one stop flag.
  WalkElements(include_self ? 1 : 0, callback, cycles, stop);
}

void TSLCollection::WalkElements(int32_t level, const TForEachCallback& callback, TCycles cycles,
                                 bool& stop) {
  TSLWalkGuard guard(*this, swForEach);
  const auto* named =
      Is<TSLNamedCollection>(this) ? static_cast<const TSLNamedCollection*>(this) : nullptr;
  // The count is read anew each round, as the callback may change the collection. If it deletes
  // index 2, the former index 3 moves there and is passed over.
  for (int32_t i = 0; i < GetCount() && !stop; ++i) {
    const TRef<TSLObject> element = GetObjAtIndex(i);  // held: the callback may drop it from here
    callback(TForEachInfo{element.Get(), named ? named->GetNameAtIndex(i) : std::string(), level,
                          this, i},
             stop);
    if (stop || !Is<TSLCollection>(element.Get())) continue;
    auto& inner = static_cast<TSLCollection&>(*element);
    // With cyRaise the nested call is made regardless, and its guard meets the cycle.
    if (cycles == cyReportOnly && TSLWalkGuard::Walking(inner, swForEach)) continue;
    inner.WalkElements(level + 1, callback, cycles, stop);
  }
}

}  // namespace tav
