#pragma once

#include <string>
#include <vector>

#include "runtime/objects/ref_obj.h"

namespace tav {

class TEventDispatcherScriptObject;
class TSLDictionary;

// Where script windows report their events: entries of a procedure name and the recorder that
// registered it, found by their index, the event ID. Entry 0 is a placeholder, so IDs start at
// 1. Entries stay, so that IDs never change; a recorder that goes clears its own.
class TEventDispatcher {
 public:
  TEventDispatcher();
  TEventDispatcher(const TEventDispatcher&) = delete;
  TEventDispatcher& operator=(const TEventDispatcher&) = delete;

  // The ID of the new entry.
  int Register(const std::string& procedure, TEventDispatcherScriptObject& recorder);
  void Forget(const TEventDispatcherScriptObject& recorder);
  // Hands the event to the entry's recorder, which may drop it; "Invalid event id: %d" for an
  // ID that has no entry.
  void ReportEvent(int id, const TRef<TSLDictionary>& event);

 private:
  struct TEntry {
    std::string procedure;
    TEventDispatcherScriptObject* recorder;  // nullptr: the placeholder or a recorder gone
  };
  std::vector<TEntry> entries_;
};

// The program's one dispatcher.
TEventDispatcher& ScriptEventDispatcher();

}  // namespace tav
