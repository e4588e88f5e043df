/*
 * Gives access to the program's message pool through free functions, which throw while no pool
 * exists.
 */
#include "runtime/messages/kx_message_pool.h"

#include "runtime/exception.h"

namespace tav {

TKxMessagePool* MessagePool = nullptr;

void TKxMessagePool::PutMessage(TKxMessage* message) {
  if (message->link_) throw Exception("TKxMessagePool.PutMessage: Message is in use");
  // Returns the payload's segments now, so that free messages hold none; the segment pool must
  // still exist if there are some.
  message->Clear();
  free_.Put(message);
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
  if (message) KxReleaseMessage(message);
}

}  // namespace tav
