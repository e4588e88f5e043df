#pragma once

#include <functional>

#include "ui/controls/button.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

// A small window in which a long operation reports its progress line by line, with an "&Abort"
// button that asks the operation to stop. Closing the window frees it.
class TLogWindow : public TForm {
 public:
  using TWindowEvent = std::function<void(TLogWindow& window)>;

  explicit TLogWindow(TComponent* owner);

  TMemo* OutMemo;
  TPanel* Panel;
  TButton* BtAbort;

  TWindowEvent OnAbort;   // the button's; the window stays open
  TWindowEvent OnClosed;  // the window closes and is freed after

 private:
  void FormShow(TComponent& sender);
  void FormResize(TComponent& sender);
  void FormClose(TComponent& sender, TCloseAction& action);
  void BtAbortClick(TComponent& sender);
  void CentreAbortButton();
};

}  // namespace tav
