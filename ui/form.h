#pragma once

#include <functional>
#include <string>

#include "runtime/msg_dlg_types.h"
#include "ui/win_control.h"

namespace tav {

class TButton;
class TMainMenu;

enum TCloseAction { caNone, caHide, caFree };
enum TFormBorderStyle { bsSizeable, bsDialog };  // a dialog keeps its size
// poDesigned: where Left and Top put the window's frame. poOwnerCorner: the first time in the
// bottom right corner of the window it was opened from, above that window's status bar, which
// stays in sight; then where the user left it.
enum TPosition { poDefault, poDesigned, poScreenCenter, poOwnerCorner };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// The buttons of a window's title bar: the close box with the window menu, minimise, maximise.
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = uint8_t;  // TBorderIcon bits

using TCloseQueryEvent = std::function<void(TComponent& sender, bool& can_close)>;
using TCloseEvent = std::function<void(TComponent& sender, TCloseAction& action)>;

// A window. Forms are created hidden and shown when needed; a form's bounds are those of its
// client area. Derived forms hold their controls as fields and handle their events in methods
// named after control and event.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetControlText(caption); }
  void SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle style) { border_style_ = style; }  // before showing
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }  // before showing
  // Puts the form in the middle of the form that owns it (none: stays where it is).
  void CenterOverOwner();
  // Above the program's other windows: it belongs to the main window it was opened over, not to
  // the dialog it was opened from, and stays below every dialog and question. Before showing.
  bool StayOnTop = false;
  // A window of its own on the desktop, as the program's main windows: a task-bar button of its
  // own and no owner. Before showing.
  bool OwnTaskBarButton = false;
  // The window it was opened from, set when it shows: the nearest visible form among its owners,
  // else the window the user worked in (for a window on top, the main window that one belongs
  // to); nullptr when the program had no window then.
  TForm* OpenedFrom() const { return opened_from_; }
  // The window it belongs to while shown: kept above that window and minimised with it, with no
  // task-bar button of its own. The window it was opened from, unless it has a button of its own.
  TForm* OwnerWindow() const { return OwnTaskBarButton ? nullptr : opened_from_; }
  // The title bar's buttons; none leaves a window that only its own buttons close. Before
  // showing.
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  // Normal, minimised or maximised over the screen's work area; the user's choice comes back.
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState state);
  // The least client size the user can give the window; 0 leaves a side free.
  int MinWidth() const { return min_width_; }
  int MinHeight() const { return min_height_; }
  void SetMinSize(int width, int height);
  // The window's picture, a freedesktop icon name as an image list holds; empty: the program's.
  const std::string& Icon() const { return icon_; }
  void SetIcon(const std::string& icon_name);
  // The window the user works in: shown last, or activated by the user since; a form hidden or
  // freed hands it back to the visible form active before it.
  bool Active() const;
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  TControl* ActiveControl() const { return active_control_; }
  // Gives the control the keyboard focus, in the back end as well; nullptr gives it to the form
  // itself, so that the control that had it is left (its OnExit runs).
  void SetActiveControl(TControl* control);

  void SetVisible(bool visible) override;
  void Show() { SetVisible(true); }
  // Shows the form, or, when it shows already, brings its window to the front (out of the task
  // bar when minimised) and makes it the one the user works in, its active control focused.
  void BringToFront();
  void Hide() { SetVisible(false); }
  // Asks OnCloseQuery and OnClose, then hides or frees the form as OnClose says. A modal form
  // only takes mrCancel; its loop asks.
  void Close();
  // Frees the form once the current message has been handled.
  void Release();

  // Through the application's dialog provider; returns the modal result.
  int ShowModal();
  // The modal loop itself, for dialog providers that show the form: runs the application's
  // loop (idle handlers included) until a modal result is set and the close query agrees.
  int ExecuteModal();
  // Its steps, for providers that run the form without a loop: BeginModal shows the form,
  // ModalEnded is true once a modal result stands (asking OnCloseQuery and OnClose, which may
  // take it back), EndModal hides the form and returns the result.
  void BeginModal();
  bool ModalEnded();
  int EndModal();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }

  // Runs the update handlers of the form's action lists; the application does it at idle for
  // each visible form. A form that shows another form's controls updates that one's as well.
  virtual void UpdateActions();
  // Executes the visible action of the form's action lists whose short cut is the key; true
  // when one took it.
  bool IsShortCut(uint16_t key, TShiftState shift);
  // Return clicks the focused button or else the default button; Escape the cancel button.
  bool DialogKey(uint16_t key);
  TButton* DefaultButton() const { return FindButton(true); }
  TButton* CancelButton() const { return FindButton(false); }

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnResize;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;

  // The window stood on the screen, where Left and Top put its frame: shown, and moved there by
  // the user or the desktop.
  bool Placed() const { return placed_; }

  // User actions, called by the back end.
  void UserResize(int client_width, int client_height);  // kept to the minimum size
  void UserMove(int frame_left, int frame_top);  // the window's frame now stands there
  void UserWindowState(TWindowState state);
  void UserClose();                             // the window's close box
  void UserActivate();                          // the window became the active one
  // The focus moved, to the form itself when control is the form; the peer knows already.
  void UserActivateControl(TControl* control);

  void ControlDestroyed(TControl* control);
  void ActivationChanged(bool active);  // by the application: fires OnActivate or OnDeactivate
  void DestroyPeers() override;  // the peers of its menus as well

 protected:
  void Resized() override;

 private:
  bool CloseQuery();
  void CloseModal();
  // Makes control the active one and tells the one it leaves (OnExit).
  void MoveFocus(TControl* control);
  TButton* FindButton(bool default_button) const;
  TForm* FindOpenedFrom() const;
  bool Owns(const TForm& form) const;  // form is this one or belongs to it, however indirectly

  TFormBorderStyle border_style_ = bsSizeable;
  TPosition position_ = poDefault;
  TWindowState window_state_ = wsNormal;
  int min_width_ = 0;
  int min_height_ = 0;
  std::string icon_;
  TMainMenu* menu_ = nullptr;
  TControl* active_control_ = nullptr;
  TForm* opened_from_ = nullptr;
  bool modal_ = false;
  int modal_result_ = mrNone;
  bool release_after_modal_ = false;  // OnClose of the modal loop said caFree
  bool placed_ = false;
};

}  // namespace tav
