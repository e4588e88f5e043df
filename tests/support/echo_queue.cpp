/*
 * Answers messages from a scheduler task: Step takes at most one message per run, sends its reply
 * and then waits on the queue again.
 */
#include "tests/support/echo_queue.h"

#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav::test {

EchoQueue::EchoQueue() {
  queue_.LogOn(0);
  task_.OnExecute = [this](TKxTask& task) { Step(task); };
  task_.Start();
}

EchoQueue::~EchoQueue() {
  KxShutDownScheduler(scheduler_, [this] { task_.Stop(); });
}

std::vector<uint8_t> EchoQueue::SourceDomains() const {
  std::lock_guard guard(lock_);
  return source_domains_;
}

void EchoQueue::Step(TKxTask& task) {
  if (TKxMessage* request = queue_.GetMessage()) {
    {
      std::lock_guard guard(lock_);
      source_domains_.push_back(request->SourceDomain());
    }
    TKxMessage* reply = KxGetMessage();
    // Address and text both come from the request, so it is released only after these two calls.
    reply->SetReplyTo(*request);
    reply->SetText(request->GetText());
    KxReleaseMessage(request);
    queue_.SendMessage(reply);
  }
  task.WaitFor(queue_, KxInfinite);
}

}  // namespace tav::test
