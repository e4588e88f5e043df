#pragma once

#include <cstdint>

namespace tav {

class TRefObj;

// The autorelease pool and the counts of reference-counted objects. The pool holds an object
// once per AutoRelease; ReleasePool releases each entry once. The manager is never destroyed:
// the pool is not emptied at exit.
class TRefObjManager {
 public:
  static constexpr int32_t kInitialRoom = 2000;
  static constexpr int32_t kRoomGrowth = 1000;

  constexpr TRefObjManager() = default;
  TRefObjManager(const TRefObjManager&) = delete;
  TRefObjManager& operator=(const TRefObjManager&) = delete;

  void AddToPool(TRefObj* object);
  // Releases the entries present when it starts, in the order they were added. Objects
  // autoreleased meanwhile (by destructors of released objects) stay for the next emptying.
  void ReleasePool();

  int32_t LiveObjects() const { return live_objects_; }
  int32_t References() const { return references_; }
  int32_t PoolCount() const { return pool_count_; }
  int32_t PoolRoom() const { return pool_room_; }

 private:
  friend class TRefObj;

  TRefObj** pool_ = nullptr;  // allocated at the first AddToPool, with pool_room_ entries
  int32_t pool_count_ = 0;
  int32_t pool_room_ = kInitialRoom;
  bool releasing_ = false;
  int32_t live_objects_ = 0;
  int32_t references_ = 0;
};

// The program's one manager; it exists before the first reference-counted object.
extern constinit TRefObjManager RefObjManager;

}  // namespace tav
