#pragma once

#include <functional>
#include <string>

class QWidget;

namespace tav::form_png {

// A login to the drive and what the window then shows.
struct TTreeWindowShot {
  std::string id;
  std::string password;
  std::string directory;  // below the device's "Parameters", its values read; "": the device
};

// Runs the program on the Qt back end with the shot's login on "COM3", which leads to the drive
// simulator on a pseudo-terminal, and hands the device tree window, the device expanded or the
// directory shown, to save; false when the login did not open the device or save failed.
bool RenderTreeWindowAfterLogin(const TTreeWindowShot& shot,
                                const std::function<bool(QWidget& window)>& save);

}  // namespace tav::form_png
