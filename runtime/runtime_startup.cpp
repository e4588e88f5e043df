/*
 * Builds the process-wide objects one after another, each step relying on pointers set by earlier
 * ones: the registry must exist before the first RegisterObject.
 */
#include "runtime/runtime_startup.h"

#include "runtime/debug/debug_manager.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/objects/object_registry_manager.h"

namespace tav {

void CreateRuntime(TMessageLoop& loop) {
  ObjectRegistry = new TObjectRegistryManager;
  DebugManager = new TDebugManager;
  ObjectRegistry->RegisterObject(DebugManager, "DebugManager", "DebugManager", 1, 0);
  KxCreateMainScheduler(loop);
  // MainScheduler is null until the call above has set it, so it cannot be registered earlier.
  ObjectRegistry->RegisterObject(MainScheduler, "MainScheduler", "KxScheduler", 1, 0);
  KxCreateBufferSegmentPool();
  KxCreateMessagePool();
  KxCreateMessageDispatcher();
}

}  // namespace tav
