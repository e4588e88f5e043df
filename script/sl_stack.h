#pragma once

#include <cstdint>

#include "script/sl_array.h"

namespace tav {

// An array addressed from its top: stack index 0 is the last entry. Type letter S. Index i
// maps to entry Count-1-i (Count taken before the operation); range errors report that entry.
class TSLStack : public TSLArray {
 public:
  TSLStack() : TSLArray(skStack) {}

  // Retains object; it becomes index 0.
  void Push(TSLObject* object) { items_.emplace_back(object); }
  // Removes the top; with return_it it is handed to the caller, else released. An empty stack
  // raises the range error of the underlying operation.
  TRef<TSLObject> Pop(bool return_it);

  TSLObject* GetObjAtIndex(int32_t index) const override;
  // An index equal to the count puts object below the bottom element.
  void SetObjAtIndex(int32_t index, TSLObject* object) override;
  void DelObjAtIndex(int32_t index) override;
  // Puts object just below the element now at index: afterwards it is found at index+1.
  void InsObjAtIndex(int32_t index, TSLObject* object) override;
  int32_t IndexOfObject(const TSLObject* object) const override;

  TRef<TSLComposite> CreateInstance() const override;
  char GetCompositeType() const override { return 'S'; }
  TRef<TSLObject> CopyObject() const override;

 private:
  int32_t EntryOf(int32_t index) const;
};

}  // namespace tav
