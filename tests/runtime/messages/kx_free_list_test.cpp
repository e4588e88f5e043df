/*
 * Checks the free list that recycles items within and across threads. Get hands out a returned
 * item or creates a new one, and CreatedCount tells how many were created, so a count that stays
 * low proves the reuse. Threads may hold some returned items back for themselves, and the threaded
 * cases set bounds on how many can be out of reach of the others.
 */
#include "runtime/messages/kx_free_list.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tav {
namespace {

// The list links its free items through this member, named in the template argument, so an item
// needs no separate node.
struct Item {
  Item* next = nullptr;
};
using ItemList = TKxFreeList<Item, &Item::next>;

std::vector<Item*> Take(ItemList& list, int count) {
  std::vector<Item*> items;
  for (int i = 0; i < count; ++i) items.push_back(list.Get());
  return items;
}

void GiveBack(ItemList& list, const std::vector<Item*>& items) {
  for (Item* item : items) list.Put(item);
}

TEST(FreeListTest, TheItemGivenBackLastIsTakenFirst) {
  ItemList list;
  Item* a = list.Get();
  Item* b = list.Get();
  EXPECT_EQ(list.CreatedCount(), 2);
  list.Put(a);
  list.Put(b);
  EXPECT_EQ(list.Get(), b);
  EXPECT_EQ(list.Get(), a);
  EXPECT_EQ(list.CreatedCount(), 2);
  list.Put(a);
  list.Put(b);
}

TEST(FreeListTest, ItemsGivenBackOnAThreadThatEndsAreReusedElsewhere) {
  ItemList list;
  for (int round = 0; round < 5; ++round) {
    std::vector<Item*> items = Take(list, 1000);
    // The thread is joined before the next round takes items. The first round creates 1000, and
    // the count stays there only if an ending thread leaves none of its items behind.
    std::thread([&] { GiveBack(list, items); }).join();
  }
  EXPECT_EQ(list.CreatedCount(), 1000);
}

TEST(FreeListTest, ItemsGivenBackOnALastingThreadReachOtherThreadsInBatches) {
  ItemList list;
  std::vector<Item*> items;
  std::mutex lock;
  std::condition_variable changed;
  bool done = false;
  std::thread giver([&] {
    std::unique_lock guard(lock);
    while (!done) {
      // The exchange empties items under the lock, which is what the main thread waits for.
      // Waiting releases the lock, so the two threads take turns.
      GiveBack(list, std::exchange(items, {}));
      changed.notify_all();
      changed.wait(guard, [&] { return done || !items.empty(); });
    }
  });
  for (int round = 0; round < 20; ++round) {
    std::unique_lock guard(lock);
    items = Take(list, 100);
    changed.notify_all();
    changed.wait(guard, [&] { return items.empty(); });
  }
  {
    std::lock_guard guard(lock);
    // Set under the lock, so the giver cannot miss it between testing its condition and going to
    // sleep.
    done = true;
  }
  changed.notify_all();
  giver.join();
  // The giver keeps at most two batches of its own while it runs.
  EXPECT_LE(list.CreatedCount(), 100 + 64);
}

TEST(FreeListTest, ASecondListOfTheSameKindWorksWithoutThreadCache) {
  ItemList first, second;
  // The first list is used before the second, on the same thread. The second must still return its
  // own item and count only what it created.
  first.Put(first.Get());
  Item* item = second.Get();
  second.Put(item);
  EXPECT_EQ(second.Get(), item);
  EXPECT_EQ(second.CreatedCount(), 1);
  second.Put(item);
}

}  // namespace
}  // namespace tav
