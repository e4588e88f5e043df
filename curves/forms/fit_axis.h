#pragma once

namespace tav {

// A Y axis that shows values from min to max over a number of divisions.
struct TAxisFit {
  double DivValue;
  double Origin;
};

// The axis starts below the minimum with about 5 % of the range as room and its divisions span
// about 110 % of the range, in whole numbers when the range is wider than the divisions. A flat
// line sits in the middle, on divisions of 1, or of its own size when it lies within ±1 (its
// magnitude, so that the axis never runs backwards). divisions is at least 1.
TAxisFit FitAxis(double max, double min, int divisions);

}  // namespace tav
