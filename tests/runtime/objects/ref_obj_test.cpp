/*
 * Tests objects that count their references, the pool that holds autoreleased ones, the TRef
 * holder and the hold that puts off freeing. An object starts at count 0, or at 1 when created for
 * autorelease, that one reference being the pool's. The release that brings the count to 0 frees
 * the object, at once or, under a TFreeHold, when the hold frees what it kept. RefObjManager's
 * counts outlast a test, so tests compare with a value read at their start, and TearDown empties
 * the pool for the next one.
 */
#include "runtime/objects/ref_obj.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/objects/ref_obj_manager.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// Counts its own destruction; may hold another probe and run code when it is freed.
class TProbe : public TRefObj {
 public:
  explicit TProbe(bool auto_release = false, int* freed = nullptr)
      : TRefObj(auto_release), freed_(freed) {}
  ~TProbe() override {
    if (freed_) ++*freed_;
    if (on_free) on_free();
  }
  TRef<TProbe> next;
  std::function<void()> on_free;

 private:
  // Points to a local of the test, so a probe with a counter has to be freed before the test body
  // returns: TearDown empties the pool after the locals are gone.
  int* freed_;
};

// Created without counting: Retain, Release and AutoRelease refuse it, and Free is the way to end
// it.
class TUncounted : public TRefObj {
 public:
  TUncounted() : TRefObj(TNotCounted{}) {}
};

class RefObjTest : public ::testing::Test {
 protected:
  void TearDown() override { RefObjManager.ReleasePool(); }
};

TEST_F(RefObjTest, ObjectCreatedWithoutAutoReleaseIsHeldByNobodyAndMayBeFreed) {
  const int32_t live = RefObjManager.LiveObjects();
  int freed = 0;
  auto* probe = new TProbe(false, &freed);
  EXPECT_EQ(probe->RefCount(), 0);
  EXPECT_EQ(RefObjManager.LiveObjects(), live + 1);
  probe->Free();
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(RefObjManager.LiveObjects(), live);
}

TEST_F(RefObjTest, FreeingAHeldObjectIsRefusedAndChangesNothing) {
  int freed = 0;
  auto* probe = new TProbe(false, &freed);
  probe->Retain();
  // Free is for objects nobody holds. With a count of 1 it raises and leaves the object alive, and
  // the Release below frees it.
  EXPECT_EQ(MessageOf([&] { probe->Free(); }), "Error using reference counting");
  EXPECT_EQ(probe->RefCount(), 1);
  probe->Release();
  EXPECT_EQ(freed, 1);
}

TEST_F(RefObjTest, RetainAndReleaseCountReferences) {
  const int32_t references = RefObjManager.References();
  auto* probe = new TProbe;
  probe->Retain();
  probe->Retain();
  EXPECT_EQ(probe->RefCount(), 2);
  EXPECT_EQ(RefObjManager.References(), references + 2);
  probe->Release();
  EXPECT_EQ(RefObjManager.References(), references + 1);
  probe->Release();
  EXPECT_EQ(RefObjManager.References(), references);
}

TEST_F(RefObjTest, AutoreleasedObjectIsFreedByTheNextEmptyingOfThePool) {
  int freed = 0;
  auto* probe = new TProbe(true, &freed);
  EXPECT_EQ(probe->RefCount(), 1);
  EXPECT_EQ(RefObjManager.PoolCount(), 1);
  RefObjManager.ReleasePool();
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(RefObjManager.PoolCount(), 0);
}

TEST_F(RefObjTest, RetainedAutoreleasedObjectSurvivesThePoolUntilItsRelease) {
  int freed = 0;
  auto* probe = new TProbe(true, &freed);
  // Two references now, the pool's and the test's. Emptying the pool takes one away and leaves 1.
  probe->Retain();
  RefObjManager.ReleasePool();
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(probe->RefCount(), 1);
  probe->Release();
  EXPECT_EQ(freed, 1);
}

TEST_F(RefObjTest, ObjectAutoreleasedTwiceHoldsTwoReferencesAndIsReleasedTwice) {
  int freed = 0;
  auto* probe = new TProbe(false, &freed);
  // Each AutoRelease hands one reference to the pool, so two are needed. The pool then lists the
  // object twice, and its two releases take the count from 2 to 0 and free it once.
  probe->Retain();
  probe->Retain();
  probe->AutoRelease();
  probe->AutoRelease();
  EXPECT_EQ(RefObjManager.PoolCount(), 2);
  RefObjManager.ReleasePool();
  EXPECT_EQ(freed, 1);
}

TEST_F(RefObjTest, RefusedCallsRaiseTheirTextsAndLeaveTheCounterAlone) {
  struct Case {
    const char* name;
    bool counted;
    std::function<void(TRefObj&)> call;
    const char* message;
  };
  // The texts name the class of the object itself, although each call is made through a TRefObj
  // reference.
  const Case cases[] = {
      {"release at zero", true, [](TRefObj& o) { o.Release(); },
       "TProbe.Release: reference counter is zero"},
      {"autorelease at zero", true, [](TRefObj& o) { o.AutoRelease(); },
       "TProbe.AutoRelease: reference counter is zero"},
      {"retain uncounted", false, [](TRefObj& o) { o.Retain(); },
       "TUncounted.Retain: Object not created with 'CreateRefObj' constructor"},
      {"release uncounted", false, [](TRefObj& o) { o.Release(); },
       "TUncounted.Release: Object not created with 'CreateRefObj' constructor"},
      {"autorelease uncounted", false, [](TRefObj& o) { o.AutoRelease(); },
       "TUncounted.Release: Object not created with 'CreateRefObj' constructor"},
  };
  for (const Case& c : cases) {
    // The cast gives both branches a common type, as pointers to the two classes don't convert to
    // each other.
    TRefObj* object = c.counted ? static_cast<TRefObj*>(new TProbe) : new TUncounted;
    const int32_t counter = object->RefCount();
    EXPECT_EQ(MessageOf([&] { c.call(*object); }), c.message) << c.name;
    EXPECT_EQ(object->RefCount(), counter) << c.name;
    EXPECT_EQ(RefObjManager.PoolCount(), 0) << c.name;
    // Allowed for both kinds, because the refused calls left the counted probe at 0.
    object->Free();
  }
}

TEST_F(RefObjTest, PoolRoomGrowsFrom2000By1000AndIsKeptAfterEmptying) {
  // Room once gained is kept, so this holds only while nothing earlier in the process has put more
  // than 2000 objects in the pool.
  EXPECT_EQ(RefObjManager.PoolRoom(), 2000);
  for (int i = 0; i < 2500; ++i) new TProbe(true);
  // 2500 objects don't fit in 2000, and one step of 1000 is enough.
  EXPECT_EQ(RefObjManager.PoolRoom(), 3000);
  RefObjManager.ReleasePool();
  EXPECT_EQ(RefObjManager.PoolCount(), 0);
  EXPECT_EQ(RefObjManager.PoolRoom(), 3000);
}

TEST_F(RefObjTest, ObjectsAutoreleasedWhileThePoolIsEmptiedWaitForTheNextEmptying) {
  int freed = 0;
  auto* first = new TProbe(true);
  // Runs in the destructor, in the middle of ReleasePool. The new probe stays for the next call;
  // if it were taken in the same pass, objects that keep making others would never let the
  // emptying end.
  first->on_free = [&freed] { new TProbe(true, &freed); };
  RefObjManager.ReleasePool();
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(RefObjManager.PoolCount(), 1);
  RefObjManager.ReleasePool();
  EXPECT_EQ(freed, 1);
}

TEST_F(RefObjTest, HolderAssignmentRetainsTheNewObjectBeforeReleasingTheOld) {
  int freed = 0;
  TRef<TProbe> holder = MakeRef<TProbe>(false, &freed);
  EXPECT_EQ(holder->RefCount(), 1);
  TProbe* raw = holder.Get();
  // The count is 1 here, so releasing the old object first would free the very one being stored.
  holder = raw;  // stored over itself
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(raw->RefCount(), 1);
  TRef<TProbe> copy = holder;
  EXPECT_EQ(raw->RefCount(), 2);
  // The count goes from 2 to 1 here and to 0 with the next line, which frees the probe.
  holder = nullptr;
  copy = TRef<TProbe>();
  EXPECT_EQ(freed, 1);
}

TEST_F(RefObjTest, LongChainIsFreedWithoutRecursingPerLink) {
  int freed = 0;
  TRef<TProbe> head = MakeRef<TProbe>(false, &freed);
  TProbe* tail = head.Get();
  for (int i = 0; i < 200'000; ++i) {
    tail->next = MakeRef<TProbe>(false, &freed);
    tail = tail->next.Get();
  }
  // Each probe holds the only reference to the next. Freeing them by nested destructors would go
  // 200,000 calls deep and could overflow the stack. The head and the 200,000 links make 200,001.
  head = nullptr;
  EXPECT_EQ(freed, 200'001);
}

TEST_F(RefObjTest, AHoldKeepsWhatIsLetGoUntilItFreesItAndHoldsNest) {
  int freed = 0;
  TRef<TProbe> dropped = MakeRef<TProbe>(false, &freed);
  TRef<TProbe> revived = MakeRef<TProbe>(false, &freed);
  // A plain pointer that holds no reference; the hold keeps the object alive after revived lets it
  // go.
  TProbe* const revived_object = revived.Get();
  {
    TFreeHold outer;
    // Its count drops to 0 while only outer exists, so this object is outer's and survives all
    // that inner does.
    MakeRef<TProbe>(false, &freed);  // let go at once
    {
      TFreeHold inner;
      dropped = nullptr;
      revived = nullptr;
      EXPECT_EQ(freed, 0);
      // Takes the count from 0 back to 1, so FreeHeld passes this object over. Declared after
      // inner, it is destroyed first and lets the object go while inner can still take it.
      const TRef<TProbe> again = revived_object;
      inner.FreeHeld();
      EXPECT_EQ(freed, 1);  // taken again, one lives on; the outer hold's stays
    }
    EXPECT_EQ(freed, 2);  // let go again, and freed at the inner hold's end
  }
  EXPECT_EQ(freed, 3);
}

}  // namespace
}  // namespace tav
