#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tav::form_png {

// The desktop's font scales, in percent, at which every form is rendered and checked.
inline constexpr int kFontScales[] = {100, 150};

// The names of every window that form_png renders; each new window joins the list.
std::vector<std::string> FormNames();

// Shows the form of the name through the Qt back end on the offscreen platform, its fonts at the
// scale, with the sample data it shows (the device tree window after a login to the drive
// simulator), and hands its window to take; false when no form has the name, the form did not
// show or take returned false.
bool ShowForm(const std::string& name, int font_scale,
              const std::function<bool(QWidget& window)>& take);

}  // namespace tav::form_png
