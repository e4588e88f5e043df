#pragma once

#include <functional>

class QWidget;

namespace tav::form_png {

// Runs the program on the Qt back end with a SERVICE login on "COM3", which leads to the drive
// simulator on a pseudo-terminal, and hands the device tree window, the device expanded, to
// save; false when the login did not open the device or save failed.
bool RenderTreeWindowAfterLogin(const std::function<bool(QWidget& window)>& save);

}  // namespace tav::form_png
