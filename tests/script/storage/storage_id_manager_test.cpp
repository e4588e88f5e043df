/*
 * Checks the table that numbers storage names with 16-bit IDs and keeps one value for each. IDs
 * count up from 1 in the order in which names are first added, and 0 stands for no storage. Adding
 * a known name again changes nothing.
 */
#include "script/storage/storage_id_manager.h"

#include <gtest/gtest.h>

#include "script/values/sl_longint.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

TEST(StorageIDManagerTest, NamesKeepTheirFirstIDAndData) {
  TStorageIDManager ids;
  auto first = MakeRef<TSLLongint>(1);
  auto second = MakeRef<TSLLongint>(2);
  EXPECT_EQ(ids.AddID("a.stx", first.Get()), 1);
  EXPECT_EQ(ids.AddID("A.stx", nullptr), 2);  // letter case counts
  // The known name gives its old ID, and the second value is ignored: the entry still holds the
  // first one.
  EXPECT_EQ(ids.AddID("a.stx", second.Get()), 1);
  EXPECT_EQ(ids.GetIDInfo(1).Name, "a.stx");
  EXPECT_EQ(ids.GetIDInfo(1).Data.Get(), first.Get());
  uint16_t id = 0;
  ASSERT_TRUE(ids.FindID("A.stx", id));
  EXPECT_EQ(id, 2);
  EXPECT_FALSE(ids.FindID("b.stx", id));
  // A failed search leaves the variable alone, so it still holds the 2 found before.
  EXPECT_EQ(id, 2);
}

TEST(StorageIDManagerTest, TheTableKeepsTheLastDecodedValueAlive) {
  TStorageIDManager ids;
  const uint16_t id = ids.AddID("a.stx", nullptr);
  TSLObject* value = nullptr;
  {
    auto decoded = MakeRef<TSLLongint>(7);
    value = decoded.Get();
    ids.SetData(id, value);
  }
  EXPECT_EQ(ids.GetIDInfo(id).Data.Get(), value);
  // The local reference ended with the inner block, so the one left is the table's own.
  EXPECT_EQ(value->RefCount(), 1);
}

TEST(StorageIDManagerTest, IDZeroIsNoStorageAndUnknownIDsAreRefused) {
  TStorageIDManager ids;
  ids.AddID("a.stx", nullptr);
  EXPECT_EQ(ids.GetIDInfo(TStorageIDManager::kNoStorage).Name, "");
  // Setting data for ID 0 is accepted but has no effect, so its entry stays empty.
  ids.SetData(TStorageIDManager::kNoStorage, MakeRef<TSLLongint>(1).Get());
  EXPECT_FALSE(ids.GetIDInfo(TStorageIDManager::kNoStorage).Data);
  EXPECT_EQ(MessageOf([&] { ids.GetIDInfo(2); }),
            "TStorageIDManager.GetIDInfo: ID 2 does not exist");
}

TEST(StorageIDManagerTest, AFullTableGivesNewNamesNoStorage) {
  TStorageIDManager ids;
  // Names "1" to "65535" get the IDs of the same number and use up the 16-bit range. A further
  // name gets 0, while names already in the table are still found.
  for (int i = 1; i <= 65535; ++i) ids.AddID(std::to_string(i), nullptr);
  EXPECT_EQ(ids.AddID("one more", nullptr), TStorageIDManager::kNoStorage);
  EXPECT_EQ(ids.AddID("65535", nullptr), 65535);
}

}  // namespace
}  // namespace tav
