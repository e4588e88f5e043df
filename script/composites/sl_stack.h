#pragma once

#include <cstdint>
#include <utility>

#include "script/composites/sl_array.h"

namespace tav {

// An array addressed from its top: stack index 0 is the last entry. Type letter S. Index i
// maps to entry Count-1-i (Count taken before the operation); range errors report that entry.
class TSLStack final : public TSLArray {
 public:
  TSLStack() : TSLArray(skStack) {}

  // Makes the stack, still empty, one of a context's: it holds at most max_depth elements, and
  // growing past them raises overflow_text ("operand stack overflow") as a TLimitExceeded.
  void SetMaxDepth(int32_t max_depth, const char* overflow_text) {
    max_depth_ = max_depth;
    overflow_text_ = overflow_text;
  }
  // True when a push would overflow the stack.
  bool IsFull() const { return GetCount() >= MaxCount(); }

  // Retains object; it becomes index 0.
  void Push(TSLObject* object) {
    MakeRoomForOne();
    items_.emplace_back(object);
  }
  // Takes over the reference; it becomes index 0.
  void Push(TRef<TSLObject> object) {
    MakeRoomForOne();
    items_.push_back(std::move(object));
  }
  // Pushes object, retained, when the stack has room for it without growing, and tells whether
  // it did: such a push cannot fail.
  bool PushIfRoom(TSLObject* object) {
    if (items_.size() == items_.capacity()) return false;
    items_.emplace_back(object);
    return true;
  }
  // Removes the top; with return_it it is handed to the caller, else released. An empty stack
  // raises the range error of the underlying operation.
  TRef<TSLObject> Pop(bool return_it) {
    if (items_.empty()) RaiseEmpty(return_it);
    TRef<TSLObject> top = std::move(items_.back());
    items_.pop_back();
    if (!return_it) return nullptr;
    return top;
  }

  // Removes the count elements on top, the top one first, as count Pops would.
  void Drop(int32_t count) {
    if (count < 0 || static_cast<size_t>(count) > items_.size()) {
      DropChecked(count);
      return;
    }
    for (int32_t i = 0; i < count; ++i) items_.pop_back();
  }
  // Replaces the count elements on top (at least one) by object, which may be one of them.
  void Replace(int32_t count, TSLObject* object) {
    if (count < 1 || static_cast<size_t>(count) > items_.size()) {
      ReplaceChecked(count, object);
      return;
    }
    TRef<TSLObject> kept = object;
    for (int32_t i = 1; i < count; ++i) items_.pop_back();
    items_.back() = std::move(kept);
  }

  // The top element, nullptr when the stack is empty.
  TSLObject* Top() const { return items_.empty() ? nullptr : items_.back().Get(); }
  // Inline, as the interpreter reads its stacks at every token.
  TSLObject* GetObjAtIndex(int32_t index) const override {
    const size_t count = items_.size();
    // A negative index wraps around to a huge one; out of range, the array's check raises.
    if (static_cast<size_t>(index) >= count) return TSLArray::GetObjAtIndex(EntryOf(index));
    return items_[count - 1 - static_cast<size_t>(index)].Get();
  }
  // An index equal to the count puts object below the bottom element.
  void SetObjAtIndex(int32_t index, TSLObject* object) override;
  void DelObjAtIndex(int32_t index) override;
  // Puts object just below the element now at index: afterwards it is found at index+1.
  void InsObjAtIndex(int32_t index, TSLObject* object) override;
  // Swaps two elements in place; an index outside the stack raises the range error of
  // fetching it.
  void Exchange(int32_t index_a, int32_t index_b) {
    GetObjAtIndex(index_a);
    GetObjAtIndex(index_b);
    const size_t top = items_.size() - 1;
    using std::swap;
    swap(items_[top - static_cast<size_t>(index_a)], items_[top - static_cast<size_t>(index_b)]);
  }
  int32_t IndexOfObject(const TSLObject* object) const override;

  TRef<TSLComposite> CreateInstance() const override;
  char GetCompositeType() const override { return 'S'; }
  TRef<TSLObject> CopyObject() const override;

 protected:
  int32_t MaxCount() const override;
  [[noreturn]] void RaiseFull() const override;

 private:
  int32_t EntryOf(int32_t index) const;
  // Drop and Replace with a count the stack does not hold: they raise where the Pops would.
  void DropChecked(int32_t count);
  void ReplaceChecked(int32_t count, TSLObject* object);
  [[noreturn]] void RaiseEmpty(bool fetching);

  int32_t max_depth_ = 0;
  const char* overflow_text_ = nullptr;  // none: the stack is any script value
};

}  // namespace tav
