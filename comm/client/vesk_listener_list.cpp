/*
 * Keeps registered listeners as plain pointers and hands a telegram to those whose code equals its
 * first byte. Add and Remove throw on a duplicate or an absent listener, so a pointer occurs at
 * most once in the list.
 */
#include "comm/client/vesk_listener_list.h"

#include <algorithm>

#include "comm/client/vesk_listener.h"
#include "runtime/exception.h"

namespace tav {

void TVeskListenerList::Add(TVeskListener& listener) {
  if (Contains(listener)) throw Exception("TVeskService.AddListener: listener already in list");
  listeners_.push_back(&listener);
}

void TVeskListenerList::Remove(TVeskListener& listener) {
  auto found = std::find(listeners_.begin(), listeners_.end(), &listener);
  if (found == listeners_.end()) {
    throw Exception("TVeskService.RemoveListener: listener not in list");
  }
  listeners_.erase(found);
}

void TVeskListenerList::Notify(const std::string& telegram) const {
  if (telegram.empty()) return;
  const uint8_t code = static_cast<uint8_t>(telegram[0]);
  // The copy keeps the loop's iterators valid when a listener changes listeners_. Contains
  // compares only the pointer and comes before Code(), so a listener that was removed and freed
  // meanwhile is not touched; one added meanwhile misses this telegram.
  const std::vector<TVeskListener*> listeners = listeners_;
  for (TVeskListener* listener : listeners) {
    if (Contains(*listener) && listener->Code() == code) listener->Notify(telegram);
  }
}

void TVeskListenerList::DetachAll() {
  while (!listeners_.empty()) {
    TVeskListener* listener = listeners_.back();
    listener->Detach();
    // A listener added without Attach does not remove itself.
    if (!listeners_.empty() && listeners_.back() == listener) listeners_.pop_back();
  }
}

bool TVeskListenerList::Contains(const TVeskListener& listener) const {
  return std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end();
}

}  // namespace tav
