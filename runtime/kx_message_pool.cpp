/*
 * Recycles messages through a free list threaded through their own link_ field, the same field
 * that queues use. The Kx functions reach the one global pool, and those that need it throw if it
 * has not been created.
 */
#include "runtime/kx_message_pool.h"

#include <utility>

#include "runtime/exception.h"

namespace tav {

TKxMessagePool* MessagePool = nullptr;

TKxMessagePool::~TKxMessagePool() {
  while (head_) delete std::exchange(head_, head_->link_);
}

TKxMessage* TKxMessagePool::GetMessage() {
  {
    std::lock_guard guard(lock_);
    if (head_) {
      TKxMessage* message = std::exchange(head_, head_->link_);
      // Must be null again, because PutMessage and the queue both refuse a message whose link_ is
      // set.
      message->link_ = nullptr;
      --free_count_;
      return message;
    }
    // Counted under the lock, allocated outside it; created minus free gives the messages handed
    // out.
    ++created_count_;
  }
  return new TKxMessage;
}

void TKxMessagePool::PutMessage(TKxMessage* message) {
  if (message->link_) throw Exception("TKxMessagePool.PutMessage: Message is in use");
  message->Clear();  // outside the pool's lock: it takes the segment pool's
  std::lock_guard guard(lock_);
  message->link_ = head_;
  head_ = message;
  ++free_count_;
}

int32_t TKxMessagePool::CreatedCount() const {
  std::lock_guard guard(lock_);
  return created_count_;
}

int32_t TKxMessagePool::FreeCount() const {
  std::lock_guard guard(lock_);
  return free_count_;
}

namespace {
TKxMessagePool& Pool() {
  if (!MessagePool) throw Exception("Message pool not created!");
  return *MessagePool;
}
}  // namespace

void KxCreateMessagePool() { MessagePool = new TKxMessagePool; }

TKxMessage* KxGetMessage() { return Pool().GetMessage(); }

void KxReleaseMessage(TKxMessage* message) { Pool().PutMessage(message); }

void KxFreeMessage(TKxMessage* message) {
  // Null returns before the pool is looked up, so it is accepted even when no pool exists.
  if (message) KxReleaseMessage(message);
}

}  // namespace tav
