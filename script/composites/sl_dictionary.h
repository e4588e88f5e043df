#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/text/format.h"
#include "script/composites/sl_named_collection.h"
#include "script/values/sl_name_versions.h"

namespace tav {

// Names mapped to values in the order they were added; names compare without regard to case
// and are unique. Type letter D. Large dictionaries keep a hash index of their names, so that a
// look-up does not scan them all.
class TSLDictionary : public TSLNamedCollection {
 public:
  TSLDictionary() : TSLNamedCollection(skDictionary) {}
  TRef<TSLDictionary> Copy() const;

  int32_t GetCount() const override { return static_cast<int32_t>(entries_.size()); }
  TSLObject* GetObjAtIndex(int32_t index) const override;
  int32_t IndexOfObject(const TSLObject* object) const override;
  void Clear() override;
  // Contents unchanged; at most the count a dictionary may hold.
  void SetCapacity(int32_t count) override;

  // A missing name raises "<class> error: no object named <name>".
  TSLObject* GetObjWithName(const std::string& name) const final {
    return GetObjWithName(name, TSLNameVersions::Hash(name));
  }
  // Adds an entry at the end; it never replaces one: an existing name raises.
  void SetObjWithName(const std::string& name, TSLObject* object) override;
  void RemoveObjWithName(const std::string& name) override;
  // Each with one look-up, raising the named collection's errors.
  void AddObject(const std::string& name, TSLObject* object) final {
    AddObject(name, TSLNameVersions::Hash(name), object);
  }
  void RemoveObject(const std::string& name) final {
    RemoveObject(name, TSLNameVersions::Hash(name));
  }
  // The same for a name whose hash (TSLNameVersions::Hash) the caller knows, as a name operand
  // brings it: the words that put, get and delete by name hash nothing. Final above, so that
  // no derived class finds names otherwise. Inline, as those words look up at every call.
  TSLObject* GetObjWithName(const std::string& name, uint32_t hash) const {
    const int32_t index = Find(name, hash);
    if (index < 0) [[unlikely]] RaiseNoObjectNamed(name);
    return entries_[static_cast<size_t>(index)].object.Get();
  }
  void AddObject(const std::string& name, uint32_t hash, TSLObject* object) {
    AddNew(name, hash, object, "AddObject");
  }
  void RemoveObject(const std::string& name, uint32_t hash) {
    const int32_t index = Find(name, hash);
    if (index < 0) [[unlikely]] {
      RemoveMissing(name);
      return;
    }
    RemoveEntry(index);
  }
  const std::string& GetNameAtIndex(int32_t index) const override;
  bool NameExists(const std::string& name) const override { return IndexOfName(name) >= 0; }
  int32_t IndexOfName(const std::string& name) const final {
    return Find(name, TSLNameVersions::Hash(name));
  }
  // IndexOfName for a name whose hash (TSLNameVersions::Hash) the caller knows. Only for a
  // dictionary of this very class: derived ones may find names their own way.
  int32_t IndexOfHashedName(const std::string& name, uint32_t hash) const {
    return Find(name, hash);
  }
  // Moves the versions of all its names: the dictionary went onto or left a dictionary stack.
  void NamesChanged() const;

  TRef<TSLComposite> CreateInstance() const override;
  // Pairs of a literal name and a value.
  void DecodeContents(TSLCompData& contents) override;
  void EncodeContents(TEncoderInterface& encoder) const override;
  char GetCompositeType() const override { return 'D'; }
  TRef<TSLObject> CopyObject() const override;

 private:
  struct TEntry {
    // Made in place, so that adding copies the name once.
    TEntry(const std::string& entry_name, uint32_t name_hash, TSLObject* element)
        : name(entry_name), hash(name_hash), object(element) {}

    std::string name;
    uint32_t hash;  // of the name without regard to case
    TRef<TSLObject> object;
  };

  // Below this many entries a scan of the hashes beats keeping an index.
  static constexpr size_t kIndexedFrom = 16;

  // Inline for small dictionaries, as most are.
  int32_t Find(const std::string& name, uint32_t hash) const {
    if (entries_.size() >= kIndexedFrom) return FindIndexed(name, hash);
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].hash == hash && SameText(entries_[i].name, name))
        return static_cast<int32_t>(i);
    }
    return -1;
  }
  int32_t FindIndexed(const std::string& name, uint32_t hash) const;
  // Out of line, so that the inline look-ups and additions need no room for the messages.
  [[noreturn, gnu::noinline]] void RaiseNoObjectNamed(const std::string& name) const;
  [[noreturn, gnu::noinline]] void RaiseExists(const std::string& name,
                                               const char* operation) const;
  // Raises the named collection's error for a name that is not there.
  [[gnu::noinline]] void RemoveMissing(const std::string& name);
  // Appends an entry whose name is not there yet; one that is raises "<class>.<operation>: ...".
  // Inline, as the word put adds at every call.
  void AddNew(const std::string& name, uint32_t hash, TSLObject* object, const char* operation) {
    if (Find(name, hash) >= 0) [[unlikely]] RaiseExists(name, operation);
    if (entries_.size() == entries_.capacity()) [[unlikely]] Grow();
    entries_.emplace_back(name, hash, object);
    if (!slots_.empty()) IndexEntry(GetCount() - 1);
    TSLNameVersions::Changed(hash);
  }
  // Room for one more entry in full entries, up to the limit of scripts' collections.
  void Grow();
  // Removes the entry at index; its element is released after. Inline, as the word del
  // removes at every call.
  void RemoveEntry(int32_t index) {
    // The entry goes first; its element is released when `released` ends.
    const auto entry = entries_.begin() + index;
    const TRef<TSLObject> released = std::move(entry->object);
    const uint32_t hash = entry->hash;
    entries_.erase(entry);
    slots_.clear();
    TSLNameVersions::Changed(hash);
  }
  void IndexEntry(int32_t position) const;
  void BuildIndex() const;
  void CheckIndex(int32_t index, const char* operation) const;

  std::vector<TEntry> entries_;
  // Open addressing over positions in entries_ (-1: free); empty until the dictionary is large,
  // and dropped when an entry is removed, to be built again on the next look-up.
  mutable std::vector<int32_t> slots_;
};

}  // namespace tav
