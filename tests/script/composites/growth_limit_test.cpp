/*
 * Pushes script collections up to their element limit and checks that one more element raises an
 * exact error. The fixture lowers the limit to four for as long as it lives. Arrays, dictionaries
 * and plain stacks then report "out of memory", while a stack given a maximum depth follows that
 * depth and its own message. A refused call must leave the count as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_stack.h"
#include "script/values/sl_longint.h"
#include "tests/script/scoped_script_limits.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// Collections of scripts hold at most four elements here.
class GrowthLimitTest : public ::testing::Test {
 protected:
  test::TScopedScriptLimits limits_{{.collection_count = 4}};
  TRef<TSLObject> one_ = MakeRef<TSLLongint>(1);
};

TEST_F(GrowthLimitTest, AnArrayGrowsToTheLimitByEveryPathAndNoFurther) {
  const auto array = MakeRef<TSLArray>();
  array->SetCapacity(1000);  // only a hint, cut to the limit
  // The count goes 2 by SetCount, 3 by Add and 4 by Insert, so each way to grow takes part in
  // reaching the limit.
  array->SetCount(2);
  array->Add(one_.Get());
  array->Insert(0, one_.Get());
  EXPECT_EQ(array->GetCount(), 4);
  EXPECT_EQ(MessageOf([&] { array->Add(one_.Get()); }), "out of memory");
  EXPECT_EQ(MessageOf([&] { array->Insert(0, one_.Get()); }), "out of memory");
  EXPECT_EQ(MessageOf([&] { MakeRef<TSLArray>()->SetCount(5); }), "out of memory");
  EXPECT_EQ(array->GetCount(), 4);
  array->SetObjAtIndex(3, nullptr);  // replacing needs no room
}

TEST_F(GrowthLimitTest, ADictionaryGrowsToTheLimitAndNoFurther) {
  const auto dictionary = MakeRef<TSLDictionary>();
  dictionary->SetCapacity(1000);
  for (const char* name : {"a", "b", "c", "d"}) dictionary->AddObject(name, one_.Get());
  EXPECT_EQ(MessageOf([&] { dictionary->AddObject("e", one_.Get()); }), "out of memory");
  EXPECT_EQ(dictionary->GetCount(), 4);
}

TEST_F(GrowthLimitTest, AContextsStackOverflowsPastItsOwnDepthByEveryPath) {
  const auto stack = MakeRef<TSLStack>();
  // Depth 6 takes the place of the collection limit of 4, so the fifth and sixth pushes succeed.
  stack->SetMaxDepth(6, "operand stack overflow");
  for (int i = 0; i < 5; ++i) stack->Push(one_.Get());
  EXPECT_FALSE(stack->IsFull());
  stack->Push(MakeRef<TSLLongint>(2));
  EXPECT_TRUE(stack->IsFull());
  EXPECT_EQ(MessageOf([&] { stack->Push(one_.Get()); }), "operand stack overflow");
  EXPECT_EQ(MessageOf([&] { stack->Push(MakeRef<TSLLongint>(3)); }), "operand stack overflow");
  EXPECT_EQ(MessageOf([&] { stack->Insert(0, one_.Get()); }), "operand stack overflow");
  // Index 6 equals the count, so this would add a seventh element instead of replacing one.
  EXPECT_EQ(MessageOf([&] { stack->SetObjAtIndex(6, one_.Get()); }), "operand stack overflow");
  EXPECT_EQ(stack->GetCount(), 6);
  // Index 0 is the top of the stack, where the last accepted push put 2.
  EXPECT_EQ(As<TSLLongint>(stack->GetObjAtIndex(0)).Value(), 2);
  stack->Pop(false);
  stack->Push(one_.Get());  // room again
}

TEST_F(GrowthLimitTest, AStackThatIsAValueOfAScriptHasTheLimitOfCollections) {
  const auto stack = MakeRef<TSLStack>();
  for (int i = 0; i < 4; ++i) stack->Push(one_.Get());
  EXPECT_EQ(MessageOf([&] { stack->Push(one_.Get()); }), "out of memory");
}

}  // namespace
}  // namespace tav
