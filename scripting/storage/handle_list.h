#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_array.h"
#include "scripting/native/script_arguments.h"

namespace tav {

// The objects that a script object hands to its script as handles: their indexes in a script
// array, 0 first, each held until the list goes.
class THandleList {
 public:
  // The new object's handle.
  int64_t Add(TSLObject* object) {
    objects_->Add(object);
    return objects_->GetCount() - 1;
  }

  // The object of the handle popped; one not given out raises the array's "<class>.ObjectAtIndex:
  // no object to fetch at index <handle>".
  template <class T>
  T& Pop(TContextInterfaceImplementation& context, const std::string& method) const {
    const int64_t handle =
        PopInRange(context, method.c_str(), std::numeric_limits<int32_t>::min(),
                   std::numeric_limits<int32_t>::max());
    return As<T>(objects_->GetObjAtIndex(static_cast<int32_t>(handle)));
  }

 private:
  TRef<TSLArray> objects_ = MakeRef<TSLArray>();
};

}  // namespace tav
