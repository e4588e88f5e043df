/*
 * Passes messages from the delivering thread to the test's thread. The node's handler copies a
 * message into a Received, releases it, queues the copy under the lock and wakes a waiting Next,
 * which takes copies out in order of arrival.
 */
#include "tests/support/message_client.h"

#include <chrono>

#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav::test {

MessageClient::MessageClient(uint8_t domain) {
  node_.OnMsgEvent = [this](TKxMessage* message) {
    Received received{message->Type(), message->GetText(), message->SourceNode(),
                      message->SourceDomain()};
    KxReleaseMessage(message);
    {
      std::lock_guard guard(lock_);
      received_.push_back(std::move(received));
    }
    arrived_.notify_all();
  };
  // Logging on comes last, since messages may arrive from then on and need the handler.
  node_.LogOn(*MessageDispatcher, domain);
}

void MessageClient::Send(uint16_t node, const std::string& text, uint8_t type, uint8_t domain) {
  TKxMessage* message = KxGetMessage();
  message->SetReceiver(node, domain, type);
  message->SetText(text);
  node_.SendMessage(message);
}

std::optional<MessageClient::Received> MessageClient::Next(int timeout_ms) {
  std::unique_lock guard(lock_);
  // The predicate lets a message that came earlier end the wait at once and ignores spurious
  // wake-ups.
  if (!arrived_.wait_for(guard, std::chrono::milliseconds(timeout_ms),
                         [this] { return !received_.empty(); })) {
    return std::nullopt;
  }
  Received received = std::move(received_.front());
  received_.pop_front();
  return received;
}

std::string MessageClient::Request(uint16_t node, const std::string& text, uint8_t type) {
  Send(node, text, type);
  // Takes the oldest message, so none may be pending before the request.
  std::optional<Received> reply = Next();
  return reply ? reply->text : std::string();
}

size_t MessageClient::Pending() const {
  std::lock_guard guard(lock_);
  return received_.size();
}

}  // namespace tav::test
