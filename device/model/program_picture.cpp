/*
 * Paints either the application's icon file, stretched over the rectangle, or a picture built from
 * a few shapes when no file is named.
 */
#include "device/model/program_picture.h"

#include "ui/application.h"
#include "ui/canvas.h"
#include "ui/picture.h"

namespace tav {

void PaintProgramIcon(TCanvas& canvas, const TRect& rect) {
  const std::string& file = RequireApplication().IconFile();
  if (!file.empty()) {
    canvas.StretchDraw(rect, TPicture::FromFile(file));
    return;
  }
  // Drawn on a grid of 64 by 64.
  const auto at = [&rect](int left, int top, int right, int bottom) {
    // The product comes before the division because left / 64 in integers would give 0: in a
    // rectangle 32 wide, 38 becomes 38 * 32 / 64 = 19.
    return TRect{rect.Left + left * rect.Width() / 64, rect.Top + top * rect.Height() / 64,
                 rect.Left + right * rect.Width() / 64, rect.Top + bottom * rect.Height() / 64};
  };
  canvas.Pen.Color = RGB(60, 60, 60);
  canvas.Brush.Color = RGB(200, 205, 214);
  canvas.Rectangle(at(6, 4, 38, 60));
  canvas.Brush.Color = RGB(0, 84, 159);
  canvas.Rectangle(at(11, 10, 33, 24));
  canvas.Brush.Color = RGB(120, 200, 90);
  canvas.Ellipse(at(14, 40, 20, 46));
  canvas.Brush.Color = RGB(150, 155, 165);
  canvas.Rectangle(at(42, 26, 62, 56));
  const TRect cable = at(38, 50, 42, 50);
  canvas.Line(cable.Left, cable.Top, cable.Right, cable.Bottom);
}

}  // namespace tav
