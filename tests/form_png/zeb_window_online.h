#pragma once

#include <functional>

class QWidget;

namespace tav::form_png {

// Runs the program of the shipped folder with the edition's settings, opens the edition drive of
// drive_sim --edition on "COM3" (a pseudo-terminal) with the profile "ZebOnline", and hands the
// configurator window to save once it shows the drive's firmware running, its three table
// entries and a warning; with table_drive the drive of drive_sim --edition-table instead, once the
// window says why it shows nothing of it. False when the drive did not open or save failed.
bool RenderZebWindowOnline(const std::function<bool(QWidget& window)>& save,
                           bool table_drive = false);

}  // namespace tav::form_png
