#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tav {

class TComponent;

// An event handler that receives the component that fired it.
using TNotifyEvent = std::function<void(TComponent& sender)>;

// Base of every form, control and non-visual part of a form. A component is owned by its owner,
// which frees it: forms create their parts with `new TButton(this)` and keep them as fields.
// Freeing a component directly takes it out of its owner.
class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  TComponent* FindComponent(const std::string& name) const;  // an owned one, name in any case

  intptr_t Tag = 0;

 protected:
  // Frees the owned components, newest first. A derived class whose parts its components use
  // calls this in its own destructor, before those parts are gone.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

}  // namespace tav
