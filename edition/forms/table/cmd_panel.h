#pragma once

#include <functional>

#include "ui/component.h"
#include "ui/controls/panel.h"

namespace tav {

class TControl;
class TWinControl;

// The frame of one line of the edition table window: a borderless row panel at the top of its
// parent, holding a raised left panel of fixed width and a raised right panel that fills the rest.
class TCmdPanel : public TComponent {
 public:
  static constexpr int kLeftPanelWidth = 193;

  explicit TCmdPanel(TWinControl* owner);
  ~TCmdPanel() override;

  // The height of the three panels.
  virtual void SetRowHeight(int height);
  // Puts the control in the vertical middle of the line.
  void CenterControl(TControl& control) const;

  TPanel* RowPanel;
  TPanel* LeftPanel;
  TPanel* RightPanel;
  // After any of the three panels placed its controls anew (a control grew for its text, came
  // or went), so that the lines of a page can keep their columns in line.
  std::function<void()> OnLaidOut;
  // As the line goes, before its controls.
  std::function<void()> OnGone;
};

}  // namespace tav
