/*
 * Makes sure that recursive walks over composites end with an exception when a composite contains
 * itself or is nested too deeply. Copying, comparing and ForEach are each run on cyclic data and
 * on chains at and beyond TSLWalkGuard::kMaxDepth. Freeing is tested separately, because it has to
 * cope with chains far longer than a walk accepts.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_longint.h"
#include "script/composites/sl_walk_guard.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// An array that holds itself, as "[A @1]" decodes; the cycle is broken at the end of the test.
class SelfContainingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    array->Add(MakeRef<TSLLongint>(1).Get());
    array->Add(array.Get());
    dictionary->AddObject("self", dictionary.Get());
  }
  // Reference counting cannot release an object that holds a reference to itself, so the entries
  // have to be removed by hand.
  void TearDown() override {
    array->Clear();
    dictionary->Clear();
  }

  TRef<TSLArray> array = MakeRef<TSLArray>();
  TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
};

TEST_F(SelfContainingTest, CopyRaisesInsteadOfRecursing) {
  EXPECT_EQ(MessageOf([&] { array->CopyObject(); }),
            "TSLArray.CopyObject: a composite that contains itself cannot be copied");
  EXPECT_EQ(MessageOf([&] { dictionary->CopyObject(); }),
            "TSLDictionary.CopyObject: a composite that contains itself cannot be copied");
  // The failed copies left nothing behind and the walks can run again.
  EXPECT_EQ(array->RefCount(), 2);
  EXPECT_EQ(MessageOf([&] { array->CopyObject(); }),
            "TSLArray.CopyObject: a composite that contains itself cannot be copied");
}

TEST_F(SelfContainingTest, AssignmentFromItRaisesAndLeavesTheReceiverAlone) {
  const TRef<TSLArray> receiver = MakeRef<TSLArray>();
  receiver->Add(MakeRef<TSLLongint>(7).Get());
  // The message names CopyObject because the source is copied first. The receiver still has its 7,
  // as its elements are replaced only after the copy has succeeded.
  EXPECT_EQ(MessageOf([&] { receiver->AssignObject(array.Get()); }),
            "TSLArray.CopyObject: a composite that contains itself cannot be copied");
  ASSERT_EQ(receiver->GetCount(), 1);
  EXPECT_EQ(receiver->GetInteger(0), 7);
}

TEST_F(SelfContainingTest, EqualityRaisesInsteadOfRecursing) {
  // A second cyclic array of the same shape is needed: the leading 1s are equal, so the comparison
  // has to go on into the self-references, where it would not end.
  const TRef<TSLArray> other = MakeRef<TSLArray>();
  other->Add(MakeRef<TSLLongint>(1).Get());
  other->Add(other.Get());
  EXPECT_EQ(MessageOf([&] { array->IsEqual(other.Get()); }),
            "TSLArray.IsEqual: a composite that contains itself cannot be compared");
  other->Clear();
}

TEST_F(SelfContainingTest, WalkRaisesInsteadOfRecursing) {
  int calls = 0;
  EXPECT_EQ(
      MessageOf([&] { array->ForEach(false, [&calls](const TForEachInfo&, bool&) { ++calls; }); }),
      "TSLArray.ForEach: a composite that contains itself cannot be walked");
  // The callback sees the 1 and then the array as its own element. The exception comes when the
  // walk tries to enter that element, after it was reported.
  EXPECT_EQ(calls, 2);
}

// Only a composite met again inside itself counts as a cycle. Here the same list occurs twice side
// by side, and the first visit is over when the second begins.
TEST_F(SelfContainingTest, ASharedElementIsNoCycle) {
  const TRef<TSLArray> shared = MakeRef<TSLArray>();
  const TRef<TSLArray> twice = MakeRef<TSLArray>();
  twice->Add(shared.Get());
  twice->Add(shared.Get());
  EXPECT_EQ(As<TSLArray>(twice->CopyObject().Get()).GetCount(), 2);
  EXPECT_TRUE(twice->IsEqual(twice.Get()));
}

// A chain of arrays, each holding the next; depth counts the arrays.
TRef<TSLArray> Nested(int depth) {
  TRef<TSLArray> outer = MakeRef<TSLArray>();
  // The loop starts at 1 because the innermost array already counts: a depth of 3 adds two arrays
  // around it.
  for (int i = 1; i < depth; ++i) {
    TRef<TSLArray> next = MakeRef<TSLArray>();
    next->Add(outer.Get());
    outer = next;
  }
  return outer;
}

TEST(NestingTest, WalksRaiseBeyondTheDepthLimitInsteadOfOverflowingTheStack) {
  // The limit is inclusive, so kMaxDepth levels must pass and one more must fail.
  const TRef<TSLArray> deepest_allowed = Nested(TSLWalkGuard::kMaxDepth);
  EXPECT_TRUE(deepest_allowed->CopyObject()->IsEqual(deepest_allowed.Get()));

  const TRef<TSLArray> too_deep = Nested(TSLWalkGuard::kMaxDepth + 1);
  const std::string limit = std::to_string(TSLWalkGuard::kMaxDepth);
  EXPECT_EQ(MessageOf([&] { too_deep->CopyObject(); }),
            "TSLArray.CopyObject: composites nested deeper than " + limit + " levels");
  // Comparing the chain with itself still raises, so identity is no shortcut around the depth
  // check.
  EXPECT_EQ(MessageOf([&] { too_deep->IsEqual(too_deep.Get()); }),
            "TSLArray.IsEqual: composites nested deeper than " + limit + " levels");
  EXPECT_EQ(MessageOf([&] { too_deep->ForEach(false, [](const TForEachInfo&, bool&) {}); }),
            "TSLArray.ForEach: composites nested deeper than " + limit + " levels");
}

TEST(NestingTest, AVeryDeepChainIsFreedWithoutOverflowingTheStack) {
  const int32_t live = RefObjManager.LiveObjects();
  // The result is dropped at once, which frees the whole chain. Releasing it with one nested call
  // per level would need 200,000 levels of stack.
  Nested(200'000);
  EXPECT_EQ(RefObjManager.LiveObjects(), live);
}

}  // namespace
}  // namespace tav
