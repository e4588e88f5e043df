/*
 * Tests an index that sorts and finds names without regard to case but keeps the spelling they
 * were added with. Adding or deleting shifts the entries behind, so a position is good only until
 * the next change.
 */
#include "runtime/objects/name_index.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(NameIndexTest, KeepsNamesSortedWithoutRegardToCase) {
  TNameIndex<int> index;
  for (const char* name : {"Time", "length", "Angle", "_speed", "Zone"}) {
    // The value is the order of adding: "Time" gets 0, although it ends up at position 3.
    index.Add(name, index.Count());
  }
  std::vector<std::string> names;
  for (const auto& entry : index) names.push_back(entry.name);
  // In ASCII '_' comes after 'Z' but before 'a', so "_speed" stands first because names compare as
  // in lower case.
  EXPECT_EQ(names, (std::vector<std::string>{"_speed", "Angle", "length", "Time", "Zone"}));
  EXPECT_EQ(index.IndexOf("LENGTH"), 2);
  EXPECT_EQ(index.Value(index.IndexOf("time")), 0);
  EXPECT_EQ(index.IndexOf("Len"), -1);

  int32_t position = 0;
  EXPECT_FALSE(index.Find("Speed", position));
  EXPECT_EQ(position, 3);  // between "length" and "Time"
}

TEST(NameIndexTest, RefusesASecondEntryOfANameInAnyCase) {
  TNameIndex<std::unique_ptr<int>> index;
  index.Add("Name", std::make_unique<int>(1));
  EXPECT_EQ(test::MessageOf([&] { index.Add("NAME", std::make_unique<int>(2)); }),
            "String list does not allow duplicates");
  ASSERT_EQ(index.Count(), 1);
  EXPECT_EQ(index.Name(0), "Name");
  EXPECT_EQ(*index.Value(0), 1);
}

TEST(NameIndexTest, DeletesAndRefusesPositionsOutside) {
  TNameIndex<int> index;
  index.Add("b", 2);
  index.Add("a", 1);
  index.Delete(0);
  EXPECT_EQ(index.Name(0), "b");
  // One entry is left, so 0 is the only valid position and these are its neighbours on both sides.
  for (int32_t position : {-1, 1}) {
    EXPECT_EQ(test::MessageOf([&] { index.Name(position); }),
              Format("List index out of bounds (%d)", position));
  }
  index.Clear();
  EXPECT_EQ(index.Count(), 0);
}

}  // namespace
}  // namespace tav
