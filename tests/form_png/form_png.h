#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tav::form_png {

// The desktop's font scales, in percent, at which every form is rendered and checked.
inline constexpr int kFontScales[] = {100, 150};

// The work area of the smallest screen that every window fits, title bar and frame included: the
// offscreen platform's screen.
inline constexpr int kScreenWidth = 1366;
inline constexpr int kScreenHeight = 768;
// The title bar and frame that form_png draws around a window's client area, as a desktop does.
inline constexpr int kTitleHeight = 26;
inline constexpr int kFrameWidth = 1;

// While it lives, the offscreen platform that a Qt application started then takes: one screen
// of the work area's size (the smallest unless given), whose fonts are at the scale (in percent). A desktop set to larger
// fonts draws every text so many times larger, the pixels of the rest staying as they are. The
// platform reads its screens from a file while the application starts.
class TOffscreenScreen {
 public:
  explicit TOffscreenScreen(int font_scale, int width = kScreenWidth, int height = kScreenHeight);
  ~TOffscreenScreen();
  TOffscreenScreen(const TOffscreenScreen&) = delete;
  TOffscreenScreen& operator=(const TOffscreenScreen&) = delete;

 private:
  std::filesystem::path config_;
};

// The names of every window that form_png renders; each new window joins the list.
std::vector<std::string> FormNames();

// Shows the form of the name through the Qt back end on the offscreen platform, its fonts at the
// scale, with the sample data it shows (the device tree window after a login to the drive
// simulator), and hands its window to take; false when no form has the name, the form did not
// show or take returned false.
bool ShowForm(const std::string& name, int font_scale,
              const std::function<bool(QWidget& window)>& take);

}  // namespace tav::form_png
