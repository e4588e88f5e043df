#include "edition/forms/table/cmd_panel.h"

namespace tav {

namespace {

// A panel of the line that tells the line when it has placed its controls.
class TLinePanel : public TPanel {
 public:
  explicit TLinePanel(TCmdPanel& line) : TPanel(&line), line_(line) {}

 protected:
  void AlignControls() override {
    TPanel::AlignControls();
    if (line_.OnLaidOut) line_.OnLaidOut();
  }

 private:
  TCmdPanel& line_;
};

}  // namespace

TCmdPanel::TCmdPanel(TWinControl* owner) : TComponent(owner) {
  RowPanel = new TLinePanel(*this);
  RowPanel->SetAlign(alTop);
  RowPanel->BevelOuter = bvNone;
  RowPanel->SetParent(owner);
  LeftPanel = new TLinePanel(*this);
  LeftPanel->SetAlign(alLeft);
  LeftPanel->SetWidth(kLeftPanelWidth);
  LeftPanel->SetParent(RowPanel);
  RightPanel = new TLinePanel(*this);
  RightPanel->SetAlign(alClient);
  RightPanel->SetParent(RowPanel);
}

// The controls go with the line; those that follow it must not hear them go.
TCmdPanel::~TCmdPanel() {
  OnLaidOut = nullptr;
  if (OnGone) OnGone();
}

void TCmdPanel::SetRowHeight(int height) {
  for (TPanel* panel : {RowPanel, LeftPanel, RightPanel}) panel->SetHeight(height);
}

void TCmdPanel::CenterControl(TControl& control) const {
  control.SetBounds(control.Left(), (RowPanel->Height() - control.Height()) / 2, control.Width(),
                    control.Height());
}

}  // namespace tav
