/*
 * Computes the division size and origin of a chart axis from a value range.
 */
#include "curves/forms/fit_axis.h"

#include <cmath>

namespace tav {

TAxisFit FitAxis(double max, double min, int divisions) {
  const double n = divisions;
  const double range = max - min;
  if (range > n) {
    TAxisFit fit{std::trunc(range / n * 110 / 100) + 1, std::trunc(min - range * 5 / 100)};
    // Truncation goes towards zero: min -1 and max 10 over 10 divisions give -1.55, cut to -1, so
    // the origin becomes -2.
    if (fit.Origin >= min) fit.Origin -= 1;
    return fit;
  }
  if (range > 0) return {range / n * 110 / 100, min - range * 5 / 100};
  const double size = std::fabs(min);
  if (size >= 1 || min == 0) return {1, std::trunc(min - n / 2)};
  return {size, min - n / 2 * size};
}

}  // namespace tav
