#pragma once

#include <utility>

#include "script/composites/reachable_composites.h"

namespace tav {

// A reference to a value read from outside, which may hold itself: replaced or dropped, it lets go
// of the value it held, so that composites that only that value's graph held are freed too.
class TSLHeldValue {
 public:
  TSLHeldValue() = default;
  ~TSLHeldValue() { LetGo(value_); }
  TSLHeldValue(const TSLHeldValue&) = delete;
  TSLHeldValue& operator=(const TSLHeldValue&) = delete;

  TSLHeldValue& operator=(TRef<TSLObject> value) {
    TRef<TSLObject> old = std::exchange(value_, std::move(value));
    LetGo(old);
    return *this;
  }
  TSLObject* Get() const { return value_.Get(); }
  explicit operator bool() const { return value_.Get() != nullptr; }

 private:
  TRef<TSLObject> value_;
};

}  // namespace tav
