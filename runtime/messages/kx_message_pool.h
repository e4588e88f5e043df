#pragma once

#include <cstdint>

#include "runtime/messages/kx_free_list.h"
#include "runtime/messages/kx_message.h"

namespace tav {

// The process-wide store of messages, so that a steady flow of messages allocates nothing. It
// only grows; free messages are freed with the pool. Any thread.
class TKxMessagePool {
 public:
  // A reused message keeps the addresses and type of its last use; its payload is empty.
  TKxMessage* GetMessage() { return free_.Get(); }
  // Fails when the message still has a successor in a queue; empties its payload.
  void PutMessage(TKxMessage* message);
  int32_t CreatedCount() const { return free_.CreatedCount(); }

 private:
  TKxFreeList<TKxMessage, &TKxMessage::link_> free_;
};

// The program's message pool, nullptr until KxCreateMessagePool has run.
extern TKxMessagePool* MessagePool;

void KxCreateMessagePool();
TKxMessage* KxGetMessage();
void KxReleaseMessage(TKxMessage* message);
void KxFreeMessage(TKxMessage* message);  // nullptr is allowed

}  // namespace tav
