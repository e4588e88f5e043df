/*
 * LineTo draws through the virtual Line, then leaves the pen at the end, so calls chain.
 */
#include "ui/canvas.h"

namespace tav {

void TCanvas::LineTo(int x, int y) {
  Line(pen_pos_.X, pen_pos_.Y, x, y);
  pen_pos_ = {x, y};
}

}  // namespace tav
