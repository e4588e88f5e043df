#pragma once

#include <vector>

namespace tav {

// Profiles that generators over time and over master position share. Positions and lengths are
// SI values.

// Half a sine wave from start to end, at a fraction 0 to 1 of the curve.
double SinePosition(double fraction, double start, double end);
// Its peak speed (signed) and peak acceleration over a stroke and a duration.
std::vector<double> SinePeaks(double stroke, double duration);
// The minimum-jerk move from start to end over length: four cubic pieces of constant jerk +J,
// -J, -J, +J, at x (0 to length).
double MinJerkPosition(double x, double length, double start, double end);
// Its peak speed (signed), peak acceleration and jerk over a stroke and a duration.
std::vector<double> MinJerkPeaks(double stroke, double duration);

}  // namespace tav
