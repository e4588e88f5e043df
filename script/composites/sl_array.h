#pragma once

#include <cstdint>
#include <vector>

#include "script/composites/sl_collection.h"

namespace tav {

// A list of elements, index 0 first. Type letter A.
class TSLArray : public TSLCollection {
 public:
  static constexpr char kArrayType = 'A';  // the letter of an array's text

  TSLArray() : TSLArray(skArray) {}
  TRef<TSLArray> Copy() const;

  void SetCount(int32_t count) override;
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
  // Inline, as the interpreter fetches every element of a block through it.
  TSLObject* GetObjAtIndex(int32_t index) const override {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) RaiseNoObjectAt(index);
    return items_[static_cast<size_t>(index)].Get();
  }
  // The next present element from position on, in the order of GetObjAtIndex; nullptr past the
  // end. Position moves past the element: an absent one has nothing to deliver and is passed
  // over. Inline, as the tokenizers walk their bodies with it at every token.
  TSLObject* NextElement(int32_t& position) const {
    while (static_cast<size_t>(position) < items_.size()) {
      const int32_t index = position++;
      // A stack counts its elements from the top.
      TSLObject* element =
          Kind() == skStack ? GetObjAtIndex(index) : items_[static_cast<size_t>(index)].Get();
      if (element) return element;
    }
    return nullptr;
  }
  // An index equal to the count appends.
  void SetObjAtIndex(int32_t index, TSLObject* object) override;
  // GetObjAtIndex and SetObjAtIndex without a virtual call for every array but a stack, the
  // one class that counts its elements otherwise: the words get and put run them at each call.
  TSLObject* ElementAt(int32_t index) const {
    return Kind() == skStack ? GetObjAtIndex(index) : TSLArray::GetObjAtIndex(index);
  }
  void SetElementAt(int32_t index, TSLObject* object) {
    if (Kind() != skStack && index >= 0 && static_cast<size_t>(index) < items_.size()) {
      items_[static_cast<size_t>(index)] = object;
      return;
    }
    SetObjAtIndex(index, object);
  }
  void DelObjAtIndex(int32_t index) override;
  // Inserts before the entry at index; an index equal to the count appends.
  void InsObjAtIndex(int32_t index, TSLObject* object) override;
  int32_t IndexOfObject(const TSLObject* object) const override;
  void Clear() override;
  // A hint: at most the count the array may hold.
  void SetCapacity(int32_t count) override;

  TRef<TSLComposite> CreateInstance() const override;
  void DecodeContents(TSLCompData& contents) override;
  void EncodeContents(TEncoderInterface& encoder) const override;
  char GetCompositeType() const override { return kArrayType; }
  // A plain array, also for a block or a procedure.
  TRef<TSLObject> CopyObject() const override;

 protected:
  explicit TSLArray(TSLKind kind) : TSLCollection(kind) {}

  [[noreturn]] void RaiseNoObjectAt(int32_t index) const;
  // Room for one more entry. The entries only grow when they are full, and never past
  // MaxCount(), so that adding to an array with room costs no check of its own.
  void MakeRoomForOne() {
    if (items_.size() == items_.capacity()) [[unlikely]] Grow();
  }
  // The most elements the array may hold (the limit of scripts' collections), and the failure
  // of growing past it ("out of memory").
  virtual int32_t MaxCount() const;
  [[noreturn]] virtual void RaiseFull() const;

  std::vector<TRef<TSLObject>> items_;

 private:
  void Grow();
};

}  // namespace tav
