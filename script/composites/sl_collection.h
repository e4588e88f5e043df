#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/composites/sl_composite.h"

namespace tav {

class TSLCollection;

// What a ForEach callback is told about one element.
struct TForEachInfo {
  TSLObject* Obj;         // the element, nullptr when absent
  std::string Name;       // its name in a named collection, else empty
  int32_t Level;          // nesting depth
  TSLCollection* Parent;  // the collection holding Obj; nullptr for the start collection itself
  int32_t Index;          // Obj's index in Parent
};

// An ordered collection of elements reached by index. Every entry holds one reference on its
// element (an element stored twice is held twice); an entry may be absent.
class TSLCollection : public TSLComposite {
 public:
  using TForEachCallback = std::function<void(const TForEachInfo& info, bool& stop)>;

  virtual void SetCount(int32_t count) = 0;
  virtual int32_t GetCount() const = 0;
  // The element is not retained for the caller.
  virtual TSLObject* GetObjAtIndex(int32_t index) const = 0;
  virtual void SetObjAtIndex(int32_t index, TSLObject* object) = 0;
  virtual void DelObjAtIndex(int32_t index) = 0;
  virtual void InsObjAtIndex(int32_t index, TSLObject* object) = 0;
  virtual int32_t IndexOfObject(const TSLObject* object) const = 0;  // identity; -1 when absent
  virtual void Clear() = 0;
  // Room for count elements, so that filling a collection does not move it again and again.
  virtual void SetCapacity(int32_t count);

  // Takes source's name and a deep copy of each of its elements.
  void AssignObject(const TSLObject* source) override;
  // Same class or derived, same count, and each element of the receiver equal to its peer.
  bool IsEqual(const TSLObject* other) const override;

  void Add(TSLObject* object) { SetObjAtIndex(GetCount(), object); }
  void Insert(int32_t index, TSLObject* object) { InsObjAtIndex(index, object); }
  void Delete(int32_t index) { DelObjAtIndex(index); }
  int32_t IndexOf(const TSLObject* object) const { return IndexOfObject(object); }

  // Typed access by index: the element must be of the class, an absent element raises.
  std::string GetString(int32_t index) const;
  // Changes a string element in place (every holder sees the new text), else stores a new one.
  void SetString(int32_t index, const std::string& text);
  int64_t GetInteger(int32_t index) const;
  double GetReal(int32_t index) const;  // an integer element is refused

  // What ForEach does on meeting a collection inside itself.
  enum TCycles : uint8_t { cyRaise, cyReportOnly };
  // Calls back for every element, depth first, until the callback sets stop. A collection met
  // inside itself raises, or with cyReportOnly is reported without its elements.
  void ForEach(bool include_self, const TForEachCallback& callback, TCycles cycles = cyRaise);

 protected:
  explicit TSLCollection(TSLKind kind) : TSLComposite(kind) {}
  // Deep copies of source's elements in index order (absent ones stay absent), made before an
  // assignment changes anything: the source may be the receiver itself or lie inside it.
  static std::vector<TRef<TSLObject>> CopiesOfElements(const TSLCollection& source);

 private:
  template <class T>
  const T& ElementAs(int32_t index, const char* operation) const;
  void WalkElements(int32_t level, const TForEachCallback& callback, TCycles cycles, bool& stop);
};

}  // namespace tav
