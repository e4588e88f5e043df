/*
 * Both conversions first make the real whole, then share one range check that raises before the
 * cast, which would be undefined outside 64 bits.
 */
#include "runtime/text/real_to_int.h"

#include <cmath>

#include "runtime/text/float_failures.h"

namespace tav {

namespace {
int64_t WholeToInt64(double whole) {
  if (!TruncFitsInt64(whole)) RaiseInvalidFloatOperation();
  return static_cast<int64_t>(whole);
}
}  // namespace

bool TruncFitsInt64(double value) {
  const double whole = std::trunc(value);
  // The upper bound is exclusive because 2^63 - 1 has no exact double.
  return whole >= -0x1p63 && whole < 0x1p63;
}

int64_t TruncToInt64(double value) { return WholeToInt64(std::trunc(value)); }

int64_t RoundToInt64(double value) { return WholeToInt64(std::nearbyint(value)); }

}  // namespace tav
