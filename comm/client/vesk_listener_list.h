#pragma once

#include <string>
#include <vector>

namespace tav {

class TVeskListener;

// A device connection's listeners, not owned, in the order they were added.
class TVeskListenerList {
 public:
  void Add(TVeskListener& listener);
  void Remove(TVeskListener& listener);
  // Hands an unsolicited telegram to every listener of its command code. A listener may attach
  // or detach listeners meanwhile; one detached before its turn is skipped.
  void Notify(const std::string& telegram) const;
  // Detaches every listener still in the list; the connection calls it while it is destroyed.
  void DetachAll();

  bool Contains(const TVeskListener& listener) const;
  size_t Count() const { return listeners_.size(); }

 private:
  std::vector<TVeskListener*> listeners_;
};

}  // namespace tav
