#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/layout/elements/pl_object.h"

namespace tav {

// An ordered list of layout objects, holding one reference on each; an object may stand in
// several lists.
class TPLCollection : public TPLObject {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TPLObject& Get(int32_t index) const;  // raises "List index out of bounds (<index>)"
  void Add(TRef<TPLObject> element) { items_.push_back(std::move(element)); }
  void Delete(int32_t index);
  void Clear() { items_.clear(); }

  // Passes the phase to every element in list order.
  void Process(TPLPhase phase, TPLContext& context) override;

 private:
  std::vector<TRef<TPLObject>> items_;
};

// Raises "List index out of bounds (<index>)", the error of every list of the library.
[[noreturn]] void RaiseLayoutListIndex(int32_t index);

}  // namespace tav
