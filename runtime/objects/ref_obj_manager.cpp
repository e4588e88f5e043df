#include "runtime/objects/ref_obj_manager.h"

#include <algorithm>

#include "runtime/objects/ref_obj.h"

namespace tav {

constinit TRefObjManager RefObjManager;

void TRefObjManager::AddToPool(TRefObj* object) {
  if (!pool_ || pool_count_ == pool_room_) {
    const int32_t room = pool_ ? pool_room_ + kRoomGrowth : pool_room_;
    auto* grown = new TRefObj*[static_cast<size_t>(room)];
    std::copy(pool_, pool_ + pool_count_, grown);
    delete[] pool_;
    pool_ = grown;
    pool_room_ = room;
  }
  pool_[pool_count_++] = object;
}

void TRefObjManager::ReleasePool() {
  if (releasing_) return;  // a destructor emptying the pool again: the running emptying goes on
  releasing_ = true;
  const int32_t count = pool_count_;
  int32_t done = 0;
  // Drops the entries released so far, also when a release throws; later entries stay.
  struct Compact {
    TRefObjManager& manager;
    int32_t& done;
    ~Compact() {
      std::copy(manager.pool_ + done, manager.pool_ + manager.pool_count_, manager.pool_);
      manager.pool_count_ -= done;
      manager.releasing_ = false;
    }
  } compact{*this, done};
  while (done < count) pool_[done++]->Release();  // pool_ may move while objects are freed
}

}  // namespace tav
