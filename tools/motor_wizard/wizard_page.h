#pragma once

#include <functional>
#include <string>

namespace tav {

// One of the motor wizard's eighteen pages: its title and the dialog's callbacks, which the
// dialog binds to the tab sheet of that name.
class TWizardPage {
 public:
  TWizardPage(std::string tab_sheet, std::string caption_key)
      : TabSheet(std::move(tab_sheet)), CaptionKey(std::move(caption_key)) {}

  // The language text of CaptionKey when UseCaptionKey, else Caption.
  std::string GetCaption() const;

  std::string Caption;
  std::string TabSheet;
  std::string CaptionKey;
  bool UseCaptionKey = true;
  bool CancelEnabled = true;
  bool HelpEnabled = false;
  std::function<void()> OnUpdate;  // refreshes the page's controls
  std::function<void()> OnShow;    // the page became the current one
  std::function<bool()> OnCheck;   // whether its inputs allow going on
};

}  // namespace tav
