#include "runtime/messages/kx_message_dispatcher.h"

#include <limits>

#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_node.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav {

TKxMessageDispatcher* MessageDispatcher = nullptr;

void TKxMessageDispatcher::LogOnNode(TKxMessageNode& node, uint8_t domain) {
  std::lock_guard guard(lock_);
  if (domain != 0) {
    if (domains_[domain]) throw Exception("RegisterDomain: domain ID conflict");
    domains_[domain] = &node;
    node.index_ = 0;
    node.domain_ = domain;
    return;
  }
  // The index given last is not given again while others are free: a reply to a node that went
  // (a late one, from another thread) must not reach the node that comes next.
  constexpr uint32_t kIndexes = std::numeric_limits<uint16_t>::max() + 1;
  if (nodes_.size() >= kIndexes) throw Exception("MessageDispatcher: no free node index");
  auto index = static_cast<uint16_t>(next_index_ % kIndexes);
  while (nodes_.contains(index)) ++index;  // wraps round the 16-bit range
  nodes_.emplace(index, &node);
  node.index_ = index;
  node.domain_ = 0;
  next_index_ = static_cast<uint32_t>(index) + 1;
}

void TKxMessageDispatcher::LogOffNode(TKxMessageNode& node) {
  std::lock_guard guard(lock_);
  if (node.domain_ != 0) {
    if (domains_[node.domain_] != &node) throw Exception("UnregisterDomain: domain not registered");
    domains_[node.domain_] = nullptr;
    node.domain_ = 0;
    return;
  }
  const auto found = nodes_.find(node.index_);
  if (found == nodes_.end() || found->second != &node) {
    throw Exception("MessageDispatcher: node log off failed");
  }
  nodes_.erase(found);
  node.index_ = 0;
  // With no node left the numbering starts afresh, as a new start-up expects.
  if (nodes_.empty()) next_index_ = 0;
}

void TKxMessageDispatcher::DispatchMessage(TKxMessage* message) {
  std::lock_guard guard(lock_);
  TKxMessageNode* receiver = Receiver(*message);
  if (!receiver) {
    const bool by_domain = message->ReceiverDomain() != 0;
    KxReleaseMessage(message);
    throw Exception(by_domain ? "Message receiver domain doesn't exist"
                              : "Message receiver node doesn't exist");
  }
  receiver->DoMsgEvent(message);
}

TKxMessageNode* TKxMessageDispatcher::Receiver(const TKxMessage& message) const {
  if (message.ReceiverDomain() != 0) return domains_[message.ReceiverDomain()];
  const auto found = nodes_.find(message.ReceiverNode());
  return found != nodes_.end() ? found->second : nullptr;
}

int32_t TKxMessageDispatcher::NodeCount() const {
  std::lock_guard guard(lock_);
  return static_cast<int32_t>(nodes_.size());
}

void KxCreateMessageDispatcher() { MessageDispatcher = new TKxMessageDispatcher; }

}  // namespace tav
