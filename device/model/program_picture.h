#pragma once

#include "ui/graphics.h"

namespace tav {

class TCanvas;

// The program's icon, as the about boxes show it, scaled into the rectangle: the picture of the
// icon file that the settings name (the windows' icon) where there is one, else the program's
// own picture, a drive with its motor.
void PaintProgramIcon(TCanvas& canvas, const TRect& rect);

}  // namespace tav
