/*
 * Routes an event from its numeric ID to the recorder that registered it. Register appends an
 * entry and returns its index, ReportEvent looks that index up, and Forget clears recorder
 * pointers without moving an entry, so an ID still held by a window cannot reach a different
 * recorder.
 */
#include "scripting/events/event_dispatcher.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_dictionary.h"
#include "scripting/events/event_dispatcher_script_object.h"

namespace tav {

TEventDispatcher::TEventDispatcher() : entries_{{"", nullptr}} {}

int TEventDispatcher::Register(const std::string& procedure,
                               TEventDispatcherScriptObject& recorder) {
  entries_.push_back({procedure, &recorder});
  return static_cast<int>(entries_.size()) - 1;
}

void TEventDispatcher::Forget(const TEventDispatcherScriptObject& recorder) {
  for (TEntry& entry : entries_) {
    if (entry.recorder == &recorder) entry.recorder = nullptr;
  }
}

void TEventDispatcher::ReportEvent(int id, const TRef<TSLDictionary>& event) {
  // ID 0 passes this test but leads to the placeholder, whose null recorder drops the event.
  if (id < 0 || id >= static_cast<int>(entries_.size()))
    throw Exception(Format("Invalid event id: %d", id));
  const TEntry& entry = entries_[static_cast<size_t>(id)];
  if (entry.recorder) entry.recorder->Record(entry.procedure, event);
}

TEventDispatcher& ScriptEventDispatcher() {
  static TEventDispatcher dispatcher;
  return dispatcher;
}

}  // namespace tav
