/*
 * Builds the progress window and passes its events on to whoever opened it. The window stops no
 * operation itself: the button only calls OnAbort, and closing calls OnClosed.
 */
#include "device/forms/log_window.h"

namespace tav {

TLogWindow::TLogWindow(TComponent* owner) : TForm(owner) {
  SetName("LogWindow");
  SetClientSize(394, 237);
  BorderIcons = biMinimize;  // Abort ends the operation, not the window's close box
  OwnTaskBarButton = true;

  Panel = new TPanel(this);
  Panel->SetHeight(41);
  Panel->SetAlign(alBottom);
  Panel->SetParent(this);

  BtAbort = new TButton(this);
  BtAbort->SetCaption("&Abort");
  // The left edge of 0 is provisional; CentreAbortButton sets it when the window is shown or
  // resized.
  BtAbort->SetBounds(0, 8, 75, 25);
  BtAbort->SetParent(Panel);
  BtAbort->OnClick = [this](TComponent& sender) { BtAbortClick(sender); };

  OutMemo = new TMemo(this);
  OutMemo->SetAlign(alClient);
  OutMemo->SetReadOnly(true);
  OutMemo->ScrollBars = ssVertical;
  OutMemo->SetParent(this);

  OnShow = [this](TComponent& sender) { FormShow(sender); };
  OnResize = [this](TComponent& sender) { FormResize(sender); };
  OnClose = [this](TComponent& sender, TCloseAction& action) { FormClose(sender, action); };
}

void TLogWindow::FormShow(TComponent&) { CentreAbortButton(); }

// The panel spans the window's width, so it is resized with the window.
void TLogWindow::FormResize(TComponent&) { CentreAbortButton(); }

void TLogWindow::FormClose(TComponent&, TCloseAction& action) {
  // The window is freed after this handler, so whoever keeps a pointer to it must drop it in
  // OnClosed at the latest.
  action = caFree;
  if (OnClosed) OnClosed(*this);
}

void TLogWindow::BtAbortClick(TComponent&) {
  if (OnAbort) OnAbort(*this);
}

void TLogWindow::CentreAbortButton() {
  // Both halves are whole numbers: a client width of 394 and a button of 75 give 197 - 37 = 160.
  BtAbort->SetBounds(Panel->ClientWidth() / 2 - BtAbort->Width() / 2, BtAbort->Top(),
                     BtAbort->Width(), BtAbort->Height());
}

}  // namespace tav
