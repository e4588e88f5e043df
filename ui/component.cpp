/*
 * Keeps the ownership tree: a component joins its owner's list when constructed and leaves it when
 * destroyed.
 */
#include "ui/component.h"

#include <algorithm>

#include "runtime/text/format.h"

namespace tav {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  // This removal is what ends the loop in DestroyComponents, which deletes the last entry until
  // none is left.
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) delete components_.back();  // each takes itself out
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* component : components_) {
    if (SameText(component->Name(), name)) return component;
  }
  return nullptr;
}

}  // namespace tav
