/*
 * Points the global managers at the fixture's own members and takes them back when the test is
 * over. The class registration gets the fixture itself as the system that script classes ask for
 * their services.
 */
#include "tests/scripting/script_class_fixture.h"

#include "runtime/exception.h"
#include "runtime/objects/ref_obj_manager.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/tasks/script_task_factory.h"
#include "script/words/register_system_procedures.h"
#include "scripting/register_script_classes.h"

namespace tav::test {

ScriptClassFixture::ScriptClassFixture() {
  KxCreateMainScheduler(application_);
  StorageManager = &storage_;
  ScriptTaskManager = &tasks_;
  CommPortManager = &ports_;
  RegisterSystemProcedures(storage_.SystemWords());
  storage_.SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
  RegisterScriptClasses(storage_, [this]() -> TScriptSystem* { return this; });
}

ScriptClassFixture::~ScriptClassFixture() {
  // This body runs before the members are destroyed, so the pooled objects go while storage, tasks
  // and ports still exist.
  RefObjManager.ReleasePool();
  CommPortManager = nullptr;
  ScriptTaskManager = nullptr;
  StorageManager = nullptr;
  delete MainScheduler;
  MainScheduler = nullptr;
}

TDeviceManager& ScriptClassFixture::DeviceManager() const {
  throw Exception("no device manager in this test");
}

TVeskServer& ScriptClassFixture::VeskServer() const {
  throw Exception("no Vesk server in this test");
}

}  // namespace tav::test
