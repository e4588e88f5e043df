/*
 * Creates the messaging globals in a fixed order, both pools before the dispatcher, and leaves
 * those already set as they are.
 */
#include "tests/support/messaging.h"

#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav::test {

void CreateMessaging() {
  if (!BufferSegmentPool) KxCreateBufferSegmentPool();
  if (!MessagePool) KxCreateMessagePool();
  if (!MessageDispatcher) KxCreateMessageDispatcher();
}

}  // namespace tav::test
