/*
 * Tests a registry that lists objects under unique names, together with a type name, a version and
 * a revision. Items are numbered from 0 in the order they were registered, and a refused call
 * leaves the list as it was.
 */
#include "runtime/objects/object_registry_manager.h"

#include <gtest/gtest.h>

#include "runtime/text/format.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(ObjectRegistryTest, ListsItemsInRegistrationOrder) {
  TObjectRegistryManager registry;
  // Only the addresses matter: the registry hands back the pointer it was given.
  int debug_manager = 0, scheduler = 0;
  registry.RegisterObject(&debug_manager, "DebugManager", "DebugManager", 1, 0);
  registry.RegisterObject(&scheduler, "MainScheduler", "KxScheduler", 2, 7);
  ASSERT_EQ(registry.GetCount(), 2);
  const TObjectRegistryItem& second = registry.GetItem(1);
  EXPECT_EQ(registry.GetItem(0).Name, "DebugManager");
  EXPECT_EQ(second.Object, &scheduler);
  EXPECT_EQ(second.Name, "MainScheduler");
  EXPECT_EQ(second.TypeName, "KxScheduler");
  EXPECT_EQ(second.Version, 2);
  EXPECT_EQ(second.Revision, 7);
  EXPECT_TRUE(registry.IsRegistered("MainScheduler"));
  EXPECT_FALSE(registry.IsRegistered("StorageManager"));
}

TEST(ObjectRegistryTest, RefusesATakenNameAndStaysUnchanged) {
  TObjectRegistryManager registry;
  // A null object is accepted, because the name alone decides whether an entry is taken.
  registry.RegisterObject(nullptr, "DebugManager", "DebugManager", 1, 0);
  EXPECT_EQ(
      test::MessageOf([&] { registry.RegisterObject(nullptr, "DebugManager", "Other", 1, 0); }),
      "TObjectRegistryManager:RegisterObject: object with name 'DebugManager' already "
      "registered");
  EXPECT_EQ(registry.GetCount(), 1);
  // The first entry's type name is still there, so the refused call did not replace it with
  // "Other".
  EXPECT_EQ(registry.GetItem(0).TypeName, "DebugManager");

  // Names are case-sensitive.
  registry.RegisterObject(nullptr, "debugmanager", "DebugManager", 1, 0);
  EXPECT_EQ(registry.GetCount(), 2);
  EXPECT_FALSE(registry.IsRegistered("DEBUGMANAGER"));
}

TEST(ObjectRegistryTest, AnIndexOutOfRangeFails) {
  TObjectRegistryManager registry;
  // The registry is empty, so even index 0 is out of range.
  for (int32_t index : {-1, 0}) {
    EXPECT_EQ(test::MessageOf([&] { registry.GetItem(index); }),
              Format("TObjectRegistryManager.GetItem: index %d out of range", index));
  }
}

}  // namespace
}  // namespace tav
