#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/component.h"
#include "ui/control_peer.h"
#include "ui/graphics.h"
#include "ui/keys.h"

namespace tav {

class TForm;
class TPopupMenu;
class TWinControl;

// The control kinds a back end has one adapter each for.
enum TControlKind {
  ckForm,
  ckButton,
  ckLabel,
  ckEdit,
  ckMemo,
  ckRichEdit,
  ckComboBox,
  ckCheckBox,
  ckRadioButton,
  ckListBox,
  ckListView,
  ckTreeView,
  ckPageControl,
  ckTabSheet,
  ckStatusBar,
  ckToolBar,
  ckToolButton,
  ckProgressBar,
  ckSplitter,
  ckPanel,
  ckGroupBox,
  ckScrollBox,
  ckSpinEdit,
  ckStringGrid,
  ckPaintBox,
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent =
    std::function<void(TComponent& sender, TMouseButton button, TShiftState shift, int x, int y)>;

// A visible part of a form, placed in its parent's client area. The model keeps the whole
// state (bounds, text, items); a peer, when a back end shows the control, only mirrors it.
class TControl : public TComponent {
 public:
  TControl(TComponent* owner, TControlKind kind);
  ~TControl() override;

  TControlKind Kind() const { return kind_; }

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);
  TForm* ParentForm() const;  // the form this control is on, or nullptr

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  const TRect& BoundsRect() const { return bounds_; }
  // A shown control is never narrower than its contents need (NeededWidth), unless its parent
  // gives it its width (aligned top, bottom or to the client area); the parent then grows. It is
  // never lower than they need either (NeededHeight), unless its parent gives it its height; one
  // placed by coordinates then pushes the controls below it down.
  void SetBounds(int left, int top, int width, int height);
  void SetWidth(int width) { SetBounds(design_left_, design_top_, width, design_height_); }
  void SetHeight(int height) { SetBounds(design_left_, design_top_, design_width_, height); }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  // The edges as set, before a grown neighbour moved the control or its contents widened it.
  int DesignLeft() const { return design_left_; }
  int DesignRight() const { return design_left_ + design_width_; }
  int DesignWidth() const { return design_width_; }
  int DesignHeight() const { return design_height_; }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  // The background; clDefault leaves it to the back end's style.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  // The short help shown while the mouse rests on the control; none when empty.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* menu) { popup_menu_ = menu; }
  // The least width and height that show the control's contents whole on its back end: its own
  // text (of its peer's measure), and in a container the controls that grew for theirs. 0 on the
  // null back end, which measures nothing.
  virtual int NeededWidth() const;
  virtual int NeededHeight() const;

  void SetFocus();
  bool Focused() const;

  // The user drags what the control offers, a drop target takes it from DragObject: the drag
  // starts at once, or only once the mouse moves on with the button held. It lasts until EndDrag.
  void BeginDrag(bool immediate, std::any dragged);
  void EndDrag();
  bool Dragging() const { return dragged_.has_value(); }
  bool DragImmediate() const { return drag_immediate_; }
  const std::any& DragObject() const { return dragged_; }
  // The control whose drag runs (the mouse drags one thing at a time); nullptr between drags.
  static const TControl* DragSource();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // User actions, called by the back end (and by tests that act as the user).
  void UserFocus();  // the control got the keyboard focus
  void UserDblClick();
  void UserContextPopup(int screen_x, int screen_y);

  // The back end's side; created when the control's form is first shown.
  TControlPeer* Peer() const { return peer_.get(); }
  virtual void CreatePeers();
  virtual void DestroyPeers();

 protected:
  void Changed(TAspect aspect, int index = -1);  // a text, font or image change refits the size
  virtual void Resized() {}                      // the size changed
  void SetControlText(const std::string& text);  // tells the peer when it changed
  std::string text_;  // the caption or text, published by the kinds that have one

 private:
  friend class TForm;        // moves the focus
  friend class TWinControl;  // moves its children that a grown one pushes aside
  bool ParentGivesWidth() const {
    return align_ == alTop || align_ == alBottom || align_ == alClient;
  }
  bool ParentGivesHeight() const {
    return align_ == alLeft || align_ == alRight || align_ == alClient;
  }
  int DesignTop() const { return design_top_; }
  int DesignBottom() const { return design_top_ + design_height_; }
  // How much lower than set the contents reach; 0 but in containers.
  virtual int ContentsGrowth() const { return 0; }
  // Grown to what the contents need.
  int FittedWidth(int width) const;
  int FittedHeight(int height) const;
  void ApplyBounds(const TRect& bounds);
  void MoveTo(int left, int top);  // keeps the place set
  // Grows to what the contents need, or back to the size set; a parent that gives the size or
  // places the control next to others lays out anew.
  void FitSize();

  const TControlKind kind_;
  TWinControl* parent_ = nullptr;
  TRect bounds_;
  int design_left_ = 0;    // as set, before a grown neighbour moved it
  int design_top_ = 0;
  int design_width_ = 0;   // as set, before its contents grew it
  int design_height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  TFont font_;
  TColor color_ = clDefault;
  TCursor cursor_ = crDefault;
  std::string hint_;
  TPopupMenu* popup_menu_ = nullptr;
  std::any dragged_;
  bool drag_immediate_ = false;
  std::unique_ptr<TControlPeer> peer_;
  bool fitting_ = false;  // within FitSize
  bool refit_ = false;    // asked to fit again while fitting
};

}  // namespace tav
