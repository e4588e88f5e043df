#pragma once

#include <cstdint>

#include "script/values/sl_object.h"

namespace tav {

// The objects that stood between a composite's brackets in script text, in text order, as the
// decoder hands them to the composite. An object may be absent (nullptr). The cursor stands
// before the first object when the composite gets them.
class TSLCompData : public TSLObject {
 public:
  virtual int32_t GetCount() const = 0;
  virtual TSLObject* FirstObject() = 0;
  virtual TSLObject* NextObject() = 0;
  virtual TSLObject* ObjectAtIndex(int32_t index) const = 0;
};

}  // namespace tav
