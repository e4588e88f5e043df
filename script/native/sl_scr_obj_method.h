#pragma once

#include <cstdint>

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

class TSLClass;

// A method of a native object, bound to it by index. It does not hold its owner; the owner
// detaches it when it goes, and a detached method raises instead of running.
class TSLScrObjMethod final : public TSLInternalProcedure {
 public:
  TSLScrObjMethod(TSLClass* owner, int32_t method_index)
      : owner_(owner), method_index_(method_index) {}

  void Execute(TSLContext& context) override;

  TSLClass* Owner() const { return owner_; }
  int32_t MethodIndex() const { return method_index_; }
  void Detach() { owner_ = nullptr; }

 private:
  TSLClass* owner_;
  int32_t method_index_;
};

}  // namespace tav
