#pragma once

#include <cstdint>
#include <mutex>

#include "runtime/kx_message.h"

namespace tav {

// The process-wide store of messages, so that a steady flow of messages allocates nothing. It
// only grows; free messages are freed with the pool. Any thread.
class TKxMessagePool {
 public:
  TKxMessagePool() = default;
  ~TKxMessagePool();
  TKxMessagePool(const TKxMessagePool&) = delete;
  TKxMessagePool& operator=(const TKxMessagePool&) = delete;

  // A reused message keeps the addresses and type of its last use; its payload is empty.
  TKxMessage* GetMessage();
  // Fails when the message still has a successor in a queue; empties its payload.
  void PutMessage(TKxMessage* message);

  int32_t CreatedCount() const;
  int32_t FreeCount() const;

 private:
  mutable std::mutex lock_;
  TKxMessage* head_ = nullptr;
  int32_t created_count_ = 0;
  int32_t free_count_ = 0;
};

// The program's message pool, nullptr until KxCreateMessagePool has run.
extern TKxMessagePool* MessagePool;

void KxCreateMessagePool();
TKxMessage* KxGetMessage();
void KxReleaseMessage(TKxMessage* message);
void KxFreeMessage(TKxMessage* message);  // nullptr is allowed

}  // namespace tav
