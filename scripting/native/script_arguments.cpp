/*
 * Pops a 64-bit script integer and raises unless it lies within the bounds, both inclusive: for
 * 0..8, 8 passes and 9 raises with the method's name.
 */
#include "scripting/native/script_arguments.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

int64_t PopInRange(TContextInterfaceImplementation& context, const char* method, int64_t min,
                   int64_t max) {
  const int64_t value = context.PopInteger();
  if (value < min || value > max) {
    throw Exception(Format("%s: %lld is out of range %lld..%lld", method,
                           static_cast<long long>(value), static_cast<long long>(min),
                           static_cast<long long>(max)));
  }
  return value;
}

}  // namespace tav
