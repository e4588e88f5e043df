/*
 * Creates the runtime on a stub loop and checks what it leaves behind in the global pointers and
 * the object registry. The registry must hold the debug manager first and the main scheduler
 * second, both at version 1, revision 0.
 */
#include "runtime/runtime_startup.h"

#include <gtest/gtest.h>

#include "runtime/debug/debug_manager.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/message_loop.h"
#include "runtime/objects/object_registry_manager.h"

namespace tav {
namespace {

// Satisfies the loop interface without running anything: handlers and posted work are dropped, and
// every thread counts as the loop's.
class IdleLoop : public TMessageLoop {
 public:
  void AddIdleHandler(std::function<bool()>) override {}
  void Wake() override {}
  void Post(std::function<void()>) override {}
  bool IsLoopThread() const override { return true; }
};

TEST(RuntimeStartupTest, CreatesAndRegistersTheRuntimeObjects) {
  IdleLoop loop;
  CreateRuntime(loop);
  ASSERT_NE(ObjectRegistry, nullptr);
  // A wrong count must end the test here, since the items are fetched by index 0 and 1 next.
  ASSERT_EQ(ObjectRegistry->GetCount(), 2);
  const TObjectRegistryItem& debug = ObjectRegistry->GetItem(0);
  const TObjectRegistryItem& scheduler = ObjectRegistry->GetItem(1);
  EXPECT_EQ(debug.Object, DebugManager);
  EXPECT_EQ(debug.Name, "DebugManager");
  EXPECT_EQ(debug.TypeName, "DebugManager");
  EXPECT_EQ(scheduler.Object, MainScheduler);
  EXPECT_EQ(scheduler.Name, "MainScheduler");
  EXPECT_EQ(scheduler.TypeName, "KxScheduler");
  for (const auto* item : {&debug, &scheduler}) {
    EXPECT_EQ(item->Version, 1);
    EXPECT_EQ(item->Revision, 0);
  }
  EXPECT_NE(BufferSegmentPool, nullptr);
  EXPECT_NE(MessagePool, nullptr);
  EXPECT_NE(MessageDispatcher, nullptr);
}

}  // namespace
}  // namespace tav
