#pragma once

#include <deque>
#include <span>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "scripting/native/script_class_of.h"

namespace tav {

class TSLDictionary;

// The native object of "EventDispatcher": a recorder of the events that script windows report
// under the IDs it registered, which it plays back into their procedures, one call each, in the
// order they came.
class TEventDispatcherScriptObject {
 public:
  explicit TEventDispatcherScriptObject(const TScriptSystemSource& system);
  ~TEventDispatcherScriptObject();  // its entries report to nobody any more
  TEventDispatcherScriptObject(const TEventDispatcherScriptObject&) = delete;
  TEventDispatcherScriptObject& operator=(const TEventDispatcherScriptObject&) = delete;

  static std::span<const TScriptMethod<TEventDispatcherScriptObject>> Methods();

  void RegisterEventProcedure(TContextInterfaceImplementation& context);  // a name: its ID
  void StartRecording(TContextInterfaceImplementation& context);
  void StopRecording(TContextInterfaceImplementation& context);
  // Calls each recorded event's procedure with a dictionary of the event on the operand stack.
  void Play(TContextInterfaceImplementation& context);
  void Clear(TContextInterfaceImplementation& context);

  // An event for the procedure: kept while recording, else dropped.
  void Record(const std::string& procedure, const TRef<TSLDictionary>& event);
  bool Recording() const { return recording_; }

 private:
  struct TRecorded {
    std::string procedure;
    TRef<TSLDictionary> event;
  };
  // Pushes the event's keys and values and asks "cdict" to make the dictionary of them.
  static void PushEvent(TContextInterfaceImplementation& context, const TSLDictionary& event);

  std::deque<TRecorded> recorded_;
  std::deque<TRecorded> playing_;
  bool recording_ = false;
};

using TEventDispatcherScriptClass = TScriptClassOf<TEventDispatcherScriptObject>;

}  // namespace tav
