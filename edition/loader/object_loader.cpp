/*
 * Writes one object to a drive by running a script from a task step. Start stores the arguments
 * and sets a signal; Execute, woken by it, looks up the writer, hands it the parameters and starts
 * it. ScriptDone or Fail then ends the write and calls the callback.
 */
#include "edition/loader/object_loader.h"

#include <exception>
#include <utility>

#include "edition/loader/obj_loader_manager.h"
#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"
#include "script/values/sl_string.h"

namespace tav {

TObjectLoader::TObjectLoader(TObjLoaderManager& manager) : manager_(manager) {
  task_.OnExecute = [this](TKxTask&) { Execute(); };
  task_.Start();
}

TObjectLoader::~TObjectLoader() {
  // The task and the script both hold handlers that capture this, so both are cut off before the
  // members go.
  task_.Stop();
  if (script_) script_->OnFinished = nullptr;
}

void TObjectLoader::Start(const std::string& type_name, TRef<TSLDictionary> object, TDone done,
                          bool debug_mode, const std::string& device_name) {
  type_name_ = type_name;
  object_ = std::move(object);
  done_ = std::move(done);
  debug_mode_ = debug_mode;
  device_name_ = device_name;
  error_text_.clear();
  state_ = lsWriting;
  signal_.SetSignal(true);
}

void TObjectLoader::Reset() {
  done_ = nullptr;
  state_ = lsIdle;
  error_text_.clear();
}

void TObjectLoader::Execute() {
  // The signal's state is taken and cleared before the wait is set up again; a run that finds it
  // unset only goes back to waiting.
  const bool released = signal_.State();
  signal_.SetSignal(false);
  task_.WaitFor(signal_, KxInfinite);
  if (!released) return;
  try {
    if (state_ != lsWriting) throw Exception("TObjectLoader.Execute: unknown state.");
    const std::string writer = manager_.GetObjWriter(type_name_);
    if (!script_) script_ = CurrentStorageManager().CreateScriptTask();
    // The old handler is taken off first, so nothing that Reset does can pass for the end of the
    // new write.
    script_->OnFinished = nullptr;
    script_->Reset();
    script_->SetDebugMode(debug_mode_);
    script_->LoadScript(writer);
    script_->PushParameter(MakeRef<TSLString>(device_name_).Get());
    script_->PushParameter(object_.Get());
    script_->OnFinished = [this](TScriptTaskInterface&) { ScriptDone(); };
    script_->Start();
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

void TObjectLoader::ScriptDone() {
  if (script_->Failed()) {
    Fail(script_->FailureMessage());  // a writer's refusal as it words it
    return;
  }
  if (state_ != lsWriting) return;
  // The state turns idle before the callback, and the callback runs from a copy, so it can call
  // Start for the next object without destroying the function that is running.
  state_ = lsIdle;
  if (TDone done = done_) done(*this);
}

void TObjectLoader::Fail(const std::string& text) {
  error_text_ = text;
  state_ = lsFailed;
  if (TDone done = done_) done(*this);
  done_ = nullptr;
  state_ = lsIdle;
}

}  // namespace tav
