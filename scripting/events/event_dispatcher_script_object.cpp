/*
 * Records events and plays them back into script procedures. Registration enters the object in the
 * shared dispatcher, which calls Record for each event reported under its IDs. Play moves the
 * recorded events to a second queue and works through it as a small state machine, kept in the
 * call state, that alternates between building an event's dictionary and calling its procedure.
 */
#include "scripting/events/event_dispatcher_script_object.h"

#include <array>

#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/native/context_interface_implementation.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "scripting/events/event_dispatcher.h"

namespace tav {

namespace {

using TObject = TEventDispatcherScriptObject;

constexpr std::array<TScriptMethod<TObject>, 5> kMethods = {{
    {"RegisterEventProcedure", &TObject::RegisterEventProcedure},
    {"StartRecording", &TObject::StartRecording},
    {"StopRecording", &TObject::StopRecording},
    {"Play", &TObject::Play},
    {"Clear", &TObject::Clear},
}};

// The steps of "Play", as call states.
enum TPlayStep : int32_t { psTakeRecorded = 0, psMakeEvent = 1, psCallProcedure = 2 };

}  // namespace

TEventDispatcherScriptObject::TEventDispatcherScriptObject(const TScriptSystemSource&) {}

TEventDispatcherScriptObject::~TEventDispatcherScriptObject() {
  // The dispatcher holds plain pointers to this object, so they have to be cleared before its
  // memory goes.
  ScriptEventDispatcher().Forget(*this);
}

std::span<const TScriptMethod<TObject>> TEventDispatcherScriptObject::Methods() {
  return kMethods;
}

void TEventDispatcherScriptObject::RegisterEventProcedure(
    TContextInterfaceImplementation& context) {
  context.PushInteger(ScriptEventDispatcher().Register(context.PopIdent(), *this));
}

void TEventDispatcherScriptObject::StartRecording(TContextInterfaceImplementation&) {
  if (recording_) throw Exception("StartRecording must be called in state 'stopped'");
  // Events of an earlier recording stay in the queue, so a second recording adds to them until
  // Play or Clear empties it.
  recording_ = true;
}

void TEventDispatcherScriptObject::StopRecording(TContextInterfaceImplementation&) {
  if (!recording_) throw Exception("StopRecording must be called in state 'recording'");
  recording_ = false;
}

// Runs on the repetition of native calls: each step sets the next one's call state, and a
// step that asks for a word is entered again when the word has run.
void TEventDispatcherScriptObject::Play(TContextInterfaceImplementation& context) {
  switch (context.GetCallState()) {
    case psTakeRecorded:
      // Playback works on its own queue: an event recorded while a procedure runs goes to
      // recorded_ and waits for the next Play.
      playing_ = std::move(recorded_);
      recorded_.clear();
      context.SetCallState(psMakeEvent);
      break;
    case psMakeEvent:
      if (playing_.empty()) {
        context.SetCallState(0);
        break;
      }
      PushEvent(context, *playing_.front().event);
      break;
    case psCallProcedure: {
      // The entry leaves the queue before its procedure runs, so a procedure that calls Clear
      // cannot destroy the name in use; the next psMakeEvent step then finds the queue empty and
      // ends.
      const std::string procedure = std::move(playing_.front().procedure);
      playing_.pop_front();
      context.SetCallState(psMakeEvent);
      context.ExecuteWord(procedure);
      break;
    }
    default:
      break;
  }
}

void TEventDispatcherScriptObject::Clear(TContextInterfaceImplementation&) {
  // Recording goes on if it was on, as only the queues are emptied.
  recorded_.clear();
  playing_.clear();
}

void TEventDispatcherScriptObject::Record(const std::string& procedure,
                                          const TRef<TSLDictionary>& event) {
  if (recording_) recorded_.push_back({procedure, event});
}

void TEventDispatcherScriptObject::PushEvent(TContextInterfaceImplementation& context,
                                             const TSLDictionary& event) {
  // Each pair goes on the stack as key, then value, with the number of pairs on top. A button
  // click holds "Event", "Name" and "ModalResult", so six items are pushed and then 3.
  for (int32_t i = 0; i < event.GetCount(); ++i) {
    const TSLObject* value = event.GetObjAtIndex(i);
    context.PushIdent(event.GetNameAtIndex(i));
    if (value->Kind() == skString) {
      context.PushString(static_cast<const TSLString*>(value)->Value());
    } else if (value->Kind() == skLongint) {
      context.PushInteger(static_cast<const TSLLongint*>(value)->Value());
    } else {
      throw Exception("EventDispatcher.Play: illegal type in play list");
    }
  }
  context.SetCallState(psCallProcedure);
  context.PushInteger(event.GetCount());
  context.ExecuteWord("cdict");
}

}  // namespace tav
