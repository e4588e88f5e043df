/*
 * Turns script text into a block, hands it to one task and drives the application's loop until
 * that task is no longer active. The task keeps its context between runs, so a later script finds
 * the names an earlier one defined.
 */
#include "tests/scripting/script_task_run.h"

#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context.h"
#include "script/native/sl_class.h"
#include "script/values/sl_string.h"
#include "script/storage/storage_manager.h"
#include "tests/script/script_text_support.h"
#include "ui/application.h"

namespace tav::test {

TScriptTaskRun::TScriptTaskRun(const std::string& block_text) {
  TStorageManager& storage = CurrentStorageManager();
  task_ = storage.CreateScriptTask();
  task_->SetContext(storage.CreateContext().Get());
  Start(block_text);
}

void TScriptTaskRun::Start(const std::string& block_text) {
  const TRef<TSLObject> block = DecodeText(block_text);
  task_->SetScript(&As<TSLBlock>(block.Get()));
  task_->Start();
}

std::string TScriptTaskRun::Then(const std::string& block_text) {
  Start(block_text);
  return Finish();
}

// The cast in Object is unchecked, so the caller must name the type that the object really has.
void* TScriptTaskRun::NativeObject(const std::string& name) const {
  return As<TSLClass>(task_->GetContext()->LookupObject(name)).NativeObject();
}

TScriptTaskRun::~TScriptTaskRun() {
  // A run given up early is aborted and the loop goes on until the task has ended, so that no
  // active task is destroyed.
  if (task_->IsActive()) {
    task_->Abort();
    Finish();
  }
}

std::string TScriptTaskRun::Finish() {
  RequireApplication().RunUntil([this] { return Ended(); });
  if (task_->Failed()) return "error: " + task_->GetErrorText();
  return OperandsText(task_->GetContext()->OperandStack());
}

std::string ScriptString(const std::string& text) {
  std::string literal = EncodeText(MakeRef<TSLString>(text).Get());
  while (!literal.empty() && literal.back() == ' ') literal.pop_back();
  return literal;
}

std::string RunScriptTask(const std::string& block_text) {
  return TScriptTaskRun(block_text).Finish();
}

}  // namespace tav::test
