#pragma once

namespace tav {

// Every how many ticks of an axis a label shows, so that neighbouring labels do not touch: the
// least of 1, 2, 5, 10, 20, 50 ... whose distance between labels (that many times the pitch
// between ticks) holds room, a label's extent along the axis with a gap. 1 without a pitch.
int LabelStride(int pitch, int room);

}  // namespace tav
