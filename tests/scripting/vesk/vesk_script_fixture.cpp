/*
 * Connects script tasks to the device fixture and its drive simulator. The constructor installs
 * the task manager, the task factory and the script classes, after which Start builds a task,
 * Finish pumps the scheduler until it ends, and the stack or error comes back as text. LoginTo has
 * to run before scripts that use the device.
 */
#include "tests/scripting/vesk/vesk_script_fixture.h"

#include "runtime/exception.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_factory.h"
#include "scripting/register_script_classes.h"
#include "tests/script/script_text_support.h"
#include "tests/support/pump.h"

namespace tav::test {

VeskScriptFixture::VeskScriptFixture() {
  // The global points at a member of this fixture, so the destructor resets it before the member
  // goes away.
  ScriptTaskManager = &tasks_;
  CurrentStorageManager().SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
  RegisterScriptClasses(CurrentStorageManager(), [this]() -> TScriptSystem* { return this; });
}

VeskScriptFixture::~VeskScriptFixture() { ScriptTaskManager = nullptr; }

TCANManager& VeskScriptFixture::CANManager() const {
  throw Exception("no CAN manager in this test");
}

void VeskScriptFixture::LoginTo(const sim::DriveLayout& layout) {
  // The layout is set before the login so that the login already talks to a drive of that kind.
  line_.drive.SetLayout(layout);
  Login("GUEST");
  ASSERT_TRUE(Started());
  ASSERT_TRUE(Vesk(manager_.GetDevice("BOX1")).IsOnline());
  Sent();
}

std::unique_ptr<TScriptTaskInterface> VeskScriptFixture::Start(
    const std::string& block_text, const std::vector<TSLObject*>& arguments) {
  std::unique_ptr<TScriptTaskInterface> task = CurrentStorageManager().CreateScriptTask();
  task->SetContext(CurrentStorageManager().CreateContext().Get());
  const TRef<TSLObject> script = DecodeText(block_text);
  task->SetScript(&As<TSLBlock>(script.Get()));
  // Pushed in order, so the last argument is on top when the script begins.
  for (TSLObject* argument : arguments) task->PushParameter(argument);
  task->Start();
  return task;
}

std::string VeskScriptFixture::Finish(TScriptTaskInterface& task, bool time_out) {
  const bool ended = PumpUntil(
      main_.Scheduler(),
      [&] {
        // Moves on by a full reply timeout at each poll, so a request sent later in the same
        // script expires too.
        if (time_out) clock_.Advance(line_.server.Timeouts().reply_ms);
        return !task.IsActive();
      },
      10000);
  if (!ended) return "(still running)";
  if (task.Failed()) return "error: " + task.GetErrorText();
  return OperandsText(task.GetContext()->OperandStack());
}

TRef<TSLObject> VeskScriptFixture::Made(const std::string& block_text) {
  const std::unique_ptr<TScriptTaskInterface> task = Start(block_text);
  EXPECT_TRUE(PumpUntil(main_.Scheduler(), [&] { return !task->IsActive(); }, 10000));
  EXPECT_FALSE(task->Failed()) << task->GetErrorText();
  // The returned reference keeps the object alive after the task is destroyed here.
  return task->PopResult();
}

std::vector<std::string> VeskScriptFixture::Sent() { return TakeRequests(); }

}  // namespace tav::test
