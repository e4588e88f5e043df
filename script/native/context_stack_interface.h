#pragma once

#include "script/composites/sl_stack.h"
#include "script/native/stack_interface.h"

namespace tav {

// A context's stack interface over one script stack, which it holds for its lifetime. Changes
// to a context's stacks go through it, never to the script stack directly.
class TContextStackInterface : public TStackInterface {
 public:
  explicit TContextStackInterface(TSLStack* stack) : stack_(stack) {}

  TSLStack& Stack() const { return *stack_; }

  TSLObject* Peek(int32_t depth) const final { return stack_->GetObjAtIndex(depth); }
  void Put(int32_t depth, TSLObject* object) override { stack_->SetObjAtIndex(depth, object); }
  int32_t GetCount() const final { return stack_->GetCount(); }
  void Clear() override { stack_->Clear(); }
  void AddBottom(TSLObject* object) override { stack_->SetObjAtIndex(GetCount(), object); }
  void Insert(int32_t depth, TSLObject* object) override { stack_->InsObjAtIndex(depth, object); }
  void Delete(int32_t depth) override { stack_->DelObjAtIndex(depth); }
  void Push(TSLObject* object) override { stack_->Push(object); }
  TRef<TSLObject> Pop(bool return_it) override { return stack_->Pop(return_it); }
  // Pops elements until no more than depth are left.
  void CutBack(int32_t depth) {
    while (GetCount() > depth) Pop(false);
  }

 private:
  TRef<TSLStack> stack_;
};

// The operand and the execution stack of a context, which take any object. Final, so that the
// calls that the interpreter and the words make at every token are direct.
class TPlainStackInterface final : public TContextStackInterface {
 public:
  using TContextStackInterface::TContextStackInterface;
  using TContextStackInterface::Push;

  // Takes over the reference.
  void Push(TRef<TSLObject> object) { Stack().Push(std::move(object)); }
  // Swaps two elements without taking or dropping a reference, as "exch" does.
  void Exchange(int32_t depth_a, int32_t depth_b) { Stack().Exchange(depth_a, depth_b); }
  void Drop(int32_t count) { Stack().Drop(count); }
  void Replace(int32_t count, TSLObject* object) { Stack().Replace(count, object); }
};

}  // namespace tav
