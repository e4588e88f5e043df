#include "runtime/tasks/auto_release_task.h"

#include "runtime/objects/ref_obj_manager.h"

namespace tav {

TAutoReleaseTask::TAutoReleaseTask(TKxScheduler& scheduler, int32_t interval_ms)
    : TKxTask(scheduler, "AutoReleaseTask"), interval_ms_(interval_ms) {
  SetPriority(kPriority);
  OnExecute = [this](TKxTask&) {
    // The sleep is armed first, so a release that throws cannot make the task spin.
    Sleep(interval_ms_);
    RefObjManager.ReleasePool();
  };
}

}  // namespace tav
