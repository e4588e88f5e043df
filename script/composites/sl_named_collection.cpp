/*
 * Gives collections keyed by name their shared behaviour on top of the lookups and stores that a
 * subclass supplies. Changes by position are refused with an error. Typed reads go through
 * ElementAs and typed writes through SetTyped, so the rules for absent and wrongly typed elements
 * stand in one place each. Adding, removing and replacing test the name first and then call the
 * subclass's virtual methods, so their effect depends on whether its entries can come and go or
 * are fixed fields.
 */
#include "script/composites/sl_named_collection.h"

#include <utility>
#include <vector>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/values/sl_boolean.h"
#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"

namespace tav {

void TSLNamedCollection::RefuseIndexedChange(const char* operation) const {
  throw Exception(Format("%s.%s: not allowed in named collection", ClassName(), operation));
}

void TSLNamedCollection::SetCount(int32_t) { RefuseIndexedChange("SetCount"); }

void TSLNamedCollection::SetObjAtIndex(int32_t, TSLObject*) {
  RefuseIndexedChange("SetObjAtIndex");
}

void TSLNamedCollection::DelObjAtIndex(int32_t) { RefuseIndexedChange("DelObjAtIndex"); }

void TSLNamedCollection::InsObjAtIndex(int32_t, TSLObject*) {
  RefuseIndexedChange("InsObjAtIndex");
}

void TSLNamedCollection::AssignObject(const TSLObject* source) {
  const auto& from = As<TSLNamedCollection>(source);
  // Name, entry names and copies are all gathered before Clear, so source may be this collection,
  // and a failed cast or copy leaves it unchanged.
  std::string name = from.Name();
  std::vector<std::string> names;
  for (int32_t i = 0; i < from.GetCount(); ++i) names.push_back(from.GetNameAtIndex(i));
  const std::vector<TRef<TSLObject>> copies = CopiesOfElements(from);
  Clear();
  SetCapacity(static_cast<int32_t>(names.size()));
  SetName(std::move(name));
  for (size_t i = 0; i < names.size(); ++i) AddObject(names[i], copies[i].Get());
}

bool TSLNamedCollection::IsEqual(const TSLObject* other) const {
  if (!TSLCollection::IsEqual(other)) return false;
  // The cast rests on the base comparison: only an object that it accepted as equal gets this far.
  const auto& peer = *static_cast<const TSLNamedCollection*>(other);
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (GetNameAtIndex(i) != peer.GetNameAtIndex(i)) return false;
  }
  return true;
}

template <class T>
const T& TSLNamedCollection::ElementAs(const std::string& name, const char* operation) const {
  const TSLObject* element = GetObjWithName(name);
  // The name is known here but its entry is empty, as a record field is after RemoveObjWithName; a
  // missing name has already raised in GetObjWithName.
  if (!element) {
    throw Exception(Format("%s.%s: object with name '%s' is absent", ClassName(), operation, name));
  }
  return As<T>(element);
}

// With a longint 3 under "n", SetInteger("n", 5) turns that same object into 5, while SetReal("n",
// 5) finds no double there and puts a new object into the entry.
template <class T, class V>
void TSLNamedCollection::SetTyped(const std::string& name, V value) {
  const int32_t index = IndexOfName(name);
  if (index >= 0) {
    if (TSLObject* element = GetObjAtIndex(index); Is<T>(element)) {
      static_cast<T*>(element)->SetValue(std::move(value));
      return;
    }
  }
  // The temporary reference lasts until SetObjWithName returns, so the collection must have taken
  // its own by then.
  SetObjWithName(name, MakeRef<T>(std::move(value)).Get());
}

std::string TSLNamedCollection::GetString(const std::string& name) const {
  return ElementAs<TSLString>(name, "GetString").Value();
}

void TSLNamedCollection::SetString(const std::string& name, const std::string& text) {
  SetTyped<TSLString>(name, text);
}

int64_t TSLNamedCollection::GetInteger(const std::string& name) const {
  return ElementAs<TSLLongint>(name, "GetInteger").Value();
}

void TSLNamedCollection::SetInteger(const std::string& name, int64_t value) {
  SetTyped<TSLLongint>(name, value);
}

double TSLNamedCollection::GetReal(const std::string& name) const {
  return ElementAs<TSLDouble>(name, "GetReal").Value();
}

void TSLNamedCollection::SetReal(const std::string& name, double value) {
  SetTyped<TSLDouble>(name, value);
}

bool TSLNamedCollection::GetBoolean(const std::string& name) const {
  return ElementAs<TSLBoolean>(name, "GetBoolean").Value();
}

void TSLNamedCollection::SetBoolean(const std::string& name, bool value) {
  SetTyped<TSLBoolean>(name, value);
}

// On a record this raises for any name: a field's name already exists, and SetObjWithName refuses
// any other. That is why TSLRecord has its own AssignObject.
void TSLNamedCollection::AddObject(const std::string& name, TSLObject* object) {
  if (NameExists(name)) {
    throw Exception(
        Format("%s.AddObject: object with name '%s' already exists", ClassName(), name));
  }
  SetObjWithName(name, object);
}

void TSLNamedCollection::RemoveObject(const std::string& name) {
  if (!NameExists(name))
    throw Exception(Format("%s.RemoveObject: object with name '%s' not found", ClassName(), name));
  RemoveObjWithName(name);
}

void TSLNamedCollection::ReplaceObject(const std::string& name, TSLObject* object) {
  const TRef<TSLObject> kept = object;  // the old entry may hold the only reference
  // Removing first is what moves the entry to the end where entries can go. In a record the field
  // is only emptied and then filled again, so it keeps its place.
  if (NameExists(name)) RemoveObjWithName(name);
  SetObjWithName(name, object);
}

}  // namespace tav
