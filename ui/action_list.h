#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/component.h"

namespace tav {

class TAction;
class TImageList;

// Ties a button, menu item or tool button to an action: the client shows the action's caption
// and state, and a click executes it.
class TActionLink {
 public:
  explicit TActionLink(std::function<void()> changed) : changed_(std::move(changed)) {}
  ~TActionLink();
  TActionLink(const TActionLink&) = delete;
  TActionLink& operator=(const TActionLink&) = delete;

  TAction* Action() const { return action_; }
  void SetAction(TAction* action);
  bool Execute();  // true when an action took the click

 private:
  friend class TAction;
  TAction* action_ = nullptr;
  std::function<void()> changed_;  // the client shows the action's state
};

class TActionList;

// A command with the caption and state that its clients show; owned by its action list.
class TAction : public TComponent {
 public:
  explicit TAction(TActionList* list);
  ~TAction() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index);
  // The short help its tool buttons show when the mouse rests on them.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

  bool Execute();  // fires OnExecute when enabled; true when it did
  void Update();   // fires OnUpdate

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;  // sets the state; runs at idle while the action's form is visible
  // A key with its modifiers (KeyShortCut) that executes it wherever its form has the focus.
  uint16_t ShortCut = 0;

 private:
  friend class TActionLink;
  void Changed();

  std::string caption_;
  std::string hint_;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  int image_index_ = -1;
  std::vector<TActionLink*> links_;
};

// Holds the actions of a form; their update handlers run at idle.
class TActionList : public TComponent {
 public:
  explicit TActionList(TComponent* owner) : TComponent(owner) {}
  void UpdateActions();
  TImageList* Images = nullptr;
};

}  // namespace tav
