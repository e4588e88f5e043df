/*
 * Tries the steps in rising order: pitch 8 and room 30 give 5, as 2 * 8 is below 30 and 5 * 8
 * reaches it.
 */
#include "ui/controls/graph/label_stride.h"

#include <climits>

namespace tav {

int LabelStride(int pitch, int room) {
  if (pitch <= 0) return 1;
  for (int decade = 1; decade <= INT_MAX / 10; decade *= 10) {
    for (const int factor : {1, 2, 5}) {
      // In long long, since the product with the pitch can pass INT_MAX.
      if (static_cast<long long>(decade) * factor * pitch >= room) return decade * factor;
    }
  }
  return INT_MAX;
}

}  // namespace tav
