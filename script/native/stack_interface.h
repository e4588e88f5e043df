#pragma once

#include <cstdint>

#include "runtime/objects/ref_obj.h"

namespace tav {

class TSLObject;

// One stack of a context, addressed from its top: depth 0 is the top element. A depth outside
// the stack raises the collection's index error.
class TStackInterface {
 public:
  virtual ~TStackInterface() = default;

  virtual TSLObject* Peek(int32_t depth) const = 0;
  // Replaces the element at depth; a depth equal to the count adds object below the bottom.
  virtual void Put(int32_t depth, TSLObject* object) = 0;
  virtual int32_t GetCount() const = 0;
  virtual void Clear() = 0;
  virtual void AddBottom(TSLObject* object) = 0;
  // Places object directly below the element now at depth.
  virtual void Insert(int32_t depth, TSLObject* object) = 0;
  virtual void Delete(int32_t depth) = 0;
  virtual void Push(TSLObject* object) = 0;
  // Removes the top; with return_it the caller gets it and keeps it alive as long as it likes.
  virtual TRef<TSLObject> Pop(bool return_it) = 0;
};

}  // namespace tav
