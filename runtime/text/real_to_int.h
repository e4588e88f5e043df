#pragma once

#include <cstdint>

namespace tav {

// True when the real, without its fraction, lies in the 64-bit integer range (false for NaN).
bool TruncFitsInt64(double value);

// Toward zero (3.7 gives 3, -3.7 gives -3).
int64_t TruncToInt64(double value);
// To the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int64_t RoundToInt64(double value);
// Both raise "Invalid floating point operation" for NaN, infinities and reals outside the range.

}  // namespace tav
