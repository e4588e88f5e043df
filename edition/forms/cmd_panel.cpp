/*
 * Builds a row from an outer panel docked at the top of its owner, a fixed-width left panel inside
 * it and a right panel that fills the rest.
 */
#include "edition/forms/cmd_panel.h"

namespace tav {

TCmdPanel::TCmdPanel(TWinControl* owner) : TComponent(owner) {
  RowPanel = new TPanel(this);
  RowPanel->SetAlign(alTop);
  RowPanel->BevelOuter = bvNone;
  RowPanel->SetParent(owner);
  LeftPanel = new TPanel(this);
  LeftPanel->SetAlign(alLeft);
  LeftPanel->SetWidth(kLeftPanelWidth);
  LeftPanel->SetParent(RowPanel);
  RightPanel = new TPanel(this);
  RightPanel->SetAlign(alClient);
  RightPanel->SetParent(RowPanel);
}

void TCmdPanel::SetRowHeight(int height) {
  for (TPanel* panel : {RowPanel, LeftPanel, RightPanel}) panel->SetHeight(height);
}

// Reads the row's height, so centre again after SetRowHeight.
void TCmdPanel::CenterControl(TControl& control) const {
  control.SetBounds(control.Left(), (RowPanel->Height() - control.Height()) / 2, control.Width(),
                    control.Height());
}

}  // namespace tav
