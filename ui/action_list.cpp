/*
 * Keeps the clients tied to an action in step with its caption and state, and passes their clicks
 * to it. Link and action point at each other, and either destructor clears the other's pointer.
 * Setters call the links only on a real change, so an update handler can set the same state at
 * every idle pass without stirring the clients.
 */
#include "ui/action_list.h"

#include <algorithm>

namespace tav {

TActionLink::~TActionLink() { SetAction(nullptr); }

void TActionLink::SetAction(TAction* action) {
  if (action == action_) return;
  if (action_) std::erase(action_->links_, this);
  action_ = action;
  // Detaching ends here without calling changed_.
  if (!action_) return;
  action_->links_.push_back(this);
  changed_();
}

bool TActionLink::Execute() { return action_ && action_->Execute(); }

TAction::TAction(TActionList* list) : TComponent(list) {}

TAction::~TAction() {
  // Clears the pointer directly, since SetAction(nullptr) would erase from links_ while this loop
  // walks it.
  for (TActionLink* link : links_) link->action_ = nullptr;
}

void TAction::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TAction::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Changed();
}

void TAction::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TAction::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
}

void TAction::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

void TAction::SetImageIndex(int index) {
  if (index == image_index_) return;
  image_index_ = index;
  Changed();
}

bool TAction::Execute() {
  // OnUpdate runs first, so a handler that disables the action now stops this very click.
  Update();
  if (!enabled_ || !OnExecute) return false;
  OnExecute(*this);
  return true;
}

void TAction::Update() {
  if (OnUpdate) OnUpdate(*this);
}

void TAction::Changed() {
  for (TActionLink* link : links_) link->changed_();
}

void TActionList::UpdateActions() {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* action = dynamic_cast<TAction*>(Components(i))) action->Update();
  }
}

}  // namespace tav
