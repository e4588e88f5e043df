/*
 * Keeps the entries in a vector in the order they were added. From 16 entries on, look-ups go
 * through slots_, a hash table of positions in that vector, which is built by the first look-up
 * that needs it. Positions must stay in step with the entries: an addition is indexed at once,
 * while a removal drops the table because later positions shift. Adding, removing and clearing
 * also report the hash of each name concerned to TSLNameVersions.
 */
#include "script/composites/sl_dictionary.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/bounded_growth.h"
#include "script/text/dbg_info.h"
#include "script/text/encoder_interface.h"
#include "script/composites/sl_comp_data.h"
#include "script/values/sl_ident.h"
#include "script/values/script_limits.h"
#include "script/values/sl_name_versions.h"

namespace tav {

namespace {
// Gives empty text when no line is known for the key, so the message then carries no position.
std::string PositionText(const TSLObject* key, int32_t index) {
  const std::string line = GetElementLineText(key);
  return line.empty() ? std::string() : Format("at line %s and index %d", line, index);
}
}  // namespace

TRef<TSLDictionary> TSLDictionary::Copy() const {
  auto copy = MakeRef<TSLDictionary>();
  copy->AssignObject(this);
  return copy;
}

void TSLDictionary::SetCapacity(int32_t count) {
  if (const int32_t room = std::min(count, ScriptLimits().collection_count); room > 0)
    entries_.reserve(static_cast<size_t>(room));
}

void TSLDictionary::Grow() {
  if (!GrowWithin(entries_, static_cast<size_t>(std::max(ScriptLimits().collection_count, 0))))
    RaiseOutOfMemory();
}

void TSLDictionary::CheckIndex(int32_t index, const char* operation) const {
  if (index < 0 || index >= GetCount()) {
    throw Exception(
        Format("%s.%s: index (%d) out of bounds (%d)", ClassName(), operation, index, GetCount()));
  }
}

TSLObject* TSLDictionary::GetObjAtIndex(int32_t index) const {
  CheckIndex(index, "GetObjAtIndex");
  return entries_[static_cast<size_t>(index)].object.Get();
}

int32_t TSLDictionary::IndexOfObject(const TSLObject* object) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].object.Get() == object) return static_cast<int32_t>(i);
  }
  return -1;
}

void TSLDictionary::Clear() {
  // Emptied before the elements go, so a destructor that reaches this dictionary finds it empty.
  const std::vector<TEntry> removed = std::move(entries_);
  entries_.clear();
  slots_.clear();
  // `removed` still owns the names' hashes here, and the versions move when the dictionary is
  // already empty but its elements are not yet released.
  for (const TEntry& entry : removed) TSLNameVersions::Changed(entry.hash);
}

void TSLDictionary::NamesChanged() const {
  // A derived class may find names that are not among its entries.
  if (typeid(*this) != typeid(TSLDictionary)) {
    TSLNameVersions::AllChanged();
    return;
  }
  for (const TEntry& entry : entries_) TSLNameVersions::Changed(entry.hash);
}

void TSLDictionary::RaiseNoObjectNamed(const std::string& name) const {
  throw Exception(Format("%s error: no object named %s", ClassName(), name));
}

void TSLDictionary::SetObjWithName(const std::string& name, TSLObject* object) {
  AddNew(name, TSLNameVersions::Hash(name), object, "SetObjWithName");
}

void TSLDictionary::RaiseExists(const std::string& name, const char* operation) const {
  throw Exception(
      Format("%s.%s: object with name '%s' already exists", ClassName(), operation, name));
}

void TSLDictionary::RemoveMissing(const std::string& name) {
  // The qualified call is needed: RemoveObject of this class comes here for a missing name, so a
  // virtual call would recurse without end.
  TSLNamedCollection::RemoveObject(name);
}

void TSLDictionary::RemoveObjWithName(const std::string& name) {
  const int32_t index = IndexOfName(name);
  if (index < 0)
    throw Exception(Format("%s.RemoveObject: no object found with name '%s'", ClassName(), name));
  RemoveEntry(index);
}

const std::string& TSLDictionary::GetNameAtIndex(int32_t index) const {
  CheckIndex(index, "GetNameAtIndex");
  return entries_[static_cast<size_t>(index)].name;
}

int32_t TSLDictionary::FindIndexed(const std::string& name, uint32_t hash) const {
  if (slots_.empty()) BuildIndex();
  const size_t mask = slots_.size() - 1;
  // Linear probing: the size is a power of two, so the mask replaces a division, and hash 130 in
  // 64 slots starts at slot 2. The loop ends at the first free slot, and there is one because the
  // table is at most half full.
  for (size_t slot = hash & mask; slots_[slot] >= 0; slot = (slot + 1) & mask) {
    const TEntry& entry = entries_[static_cast<size_t>(slots_[slot])];
    // Different names may share a hash, so the text decides; comparing hashes first spares most
    // text comparisons.
    if (entry.hash == hash && SameText(entry.name, name)) return slots_[slot];
  }
  return -1;
}

void TSLDictionary::BuildIndex() const {
  // 16 entries get 64 slots and 17 get 128. The size has to stay a power of two for the mask.
  size_t size = 64;
  while (size < entries_.size() * 4) size *= 2;  // at most half full until the next rebuild
  slots_.assign(size, -1);
  for (size_t i = 0; i < entries_.size(); ++i) IndexEntry(static_cast<int32_t>(i));
}

void TSLDictionary::IndexEntry(int32_t position) const {
  // The entry is already in entries_, so a rebuild indexes it too and nothing is left to do. With
  // 64 slots the 33rd entry triggers this and leads to 256 slots. A call from BuildIndex never
  // gets in here, as the table then has at least four slots per entry.
  if (entries_.size() * 2 > slots_.size()) {
    BuildIndex();
    return;
  }
  const size_t mask = slots_.size() - 1;
  size_t slot = entries_[static_cast<size_t>(position)].hash & mask;
  while (slots_[slot] >= 0) slot = (slot + 1) & mask;
  slots_[slot] = position;
}

TRef<TSLComposite> TSLDictionary::CreateInstance() const { return MakeRef<TSLDictionary>(); }

void TSLDictionary::DecodeContents(TSLCompData& contents) {
  const int32_t count = contents.GetCount();
  // All keys are checked before the first entry is added, so a bad key leaves the dictionary
  // unchanged. A last object without a partner is checked as a key too: a name followed by two
  // numbers is reported as an illegal key at index 2, not as an odd count.
  for (int32_t i = 0; i < count; i += 2) {
    const TSLObject* key = contents.ObjectAtIndex(i);
    if (!Is<TSLIdent>(key)) {
      const std::string key_class = key ? key->ClassName() : "absent";
      throw Exception(Format("illegal key (%s) in dictionary %s", key_class, PositionText(key, i)));
    }
    if (key->IsExecutable()) {
      throw Exception(Format("executable key '%s' in dictionary %s",
                             static_cast<const TSLIdent*>(key)->Name(), PositionText(key, i)));
    }
  }
  if (count % 2 != 0) {
    // An odd count means at least one object, so index 0 exists.
    const std::string line = GetElementLineText(contents.ObjectAtIndex(0));
    throw Exception(Format("odd number of objects in dictionary %s",
                           line.empty() ? std::string() : "starting at line " + line + " "));
  }
  SetCapacity(GetCount() + count / 2);
  // The key brings the hash of its name: each name is hashed and looked up once. The decoder
  // makes dictionaries of this very class, so no derived way of adding is passed by.
  for (int32_t i = 0; i < count; i += 2) {
    // The cast rests on the class check in the first loop. A name that occurs twice raises at its
    // second pair, when the earlier pairs are already in.
    const auto* key = static_cast<const TSLIdent*>(contents.ObjectAtIndex(i));
    AddNew(key->Name(), key->NameHash(), contents.ObjectAtIndex(i + 1), "AddObject");
  }
}

void TSLDictionary::EncodeContents(TEncoderInterface& encoder) const {
  // Name before value, in entry order, which is the order DecodeContents reads, so positions
  // survive a round trip.
  for (const TEntry& entry : entries_) {
    encoder.EncodeIdent(entry.name, false);
    encoder.EncodeObject(entry.object.Get());
  }
}

TRef<TSLObject> TSLDictionary::CopyObject() const { return Copy(); }

}  // namespace tav
