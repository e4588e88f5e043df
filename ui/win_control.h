#pragma once

#include <functional>
#include <vector>

#include "ui/control.h"
#include "ui/keys.h"

namespace tav {

using TKeyEvent = std::function<void(TComponent& sender, uint16_t& key, TShiftState shift)>;
// A typed character; the handler sets it to 0 when it took it.
using TKeyPressEvent = std::function<void(TComponent& sender, char& key)>;

// A control that can hold controls and take the keyboard focus. Its aligned children fill its
// client area in the order top, bottom, left, right, client, each group in creation order. A
// child placed by coordinates that grew for its text pushes those right of it aside, in every row
// so that columns stay in line, keeping the gaps between them, and the container grows to hold
// them; it grows as well to give its aligned children the height their contents need. Likewise a
// child that grew downwards (a group whose caption needs more room) pushes those below it down,
// in every column, and the container grows by as much.
class TWinControl : public TControl {
 public:
  TWinControl(TComponent* owner, TControlKind kind);
  ~TWinControl() override;  // frees its child controls with it

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void Realign();
  // While it or a container of it frees its controls: what it holds may be gone.
  bool Destroying() const;
  int NeededWidth() const override;
  int NeededHeight() const override;
  int ContentsGrowth() const override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;  // the keyboard focus moved to it from another control of its form
  TNotifyEvent OnExit;   // the keyboard focus moved from it to another control of its form

  // A key pressed while the control has the focus; true when the program took it (the back end
  // then drops it). Return and Escape go on to the form's default and cancel buttons.
  bool UserKeyDown(uint16_t key, TShiftState shift);
  // A key released while the control has the focus; true when the program took it.
  bool UserKeyUp(uint16_t key, TShiftState shift);
  // The character a key typed, after its UserKeyDown was not taken; true when the program took
  // it.
  bool UserKeyPress(char key);

  void CreatePeers() override;
  void DestroyPeers() override;
  // Whether its children have peers while it has one (a page shown on demand waits).
  virtual bool MakesChildPeers() const { return Peer() != nullptr; }

 protected:
  virtual bool WantsKey(uint16_t /*key*/) const { return false; }
  // A field the user types text into: keys that edit text are its own.
  virtual bool EditsText() const { return false; }
  // Places the aligned children and moves aside those that grown ones would cover; kinds that
  // lay out their children themselves override it.
  virtual void AlignControls();
  // A child placed by coordinates whose width AlignControls gives from the client area (pages,
  // a group's radio buttons): the container then needs as much more as the child's contents
  // need beyond that width, whatever the container's own width, so that the two settle.
  virtual bool LaysOutWidth(const TControl& /*child*/) const { return false; }
  // A child whose height AlignControls gives, whatever its contents need: those above, and the
  // pages of a page control whose tabs are hidden.
  virtual bool GivesHeight(const TControl& child) const { return LaysOutWidth(child); }
  // How far below their places the children placed by coordinates go, for what the container
  // shows above them (a caption taller than designed).
  virtual int ContentsShift() const { return 0; }
  // A child control came or went.
  virtual void ControlsChanged() {}
  void Resized() override { Realign(); }
  // Frees the owned components and the child controls; a derived class whose parts its
  // children use calls it in its own destructor.
  void DestroyControls();

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void MoveAsideOfGrownControls();

  std::vector<TControl*> controls_;
  bool aligning_ = false;
  bool destroying_ = false;
  int laid_shift_ = 0;  // the ContentsShift the children placed by coordinates were moved by
};

}  // namespace tav
