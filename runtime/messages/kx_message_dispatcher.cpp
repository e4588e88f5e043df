#include "runtime/messages/kx_message_dispatcher.h"

#include <algorithm>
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
  auto free_entry = std::find(nodes_.begin() + next_index_, nodes_.end(), nullptr);
  if (free_entry == nodes_.end()) {
    // Node indexes are 16-bit: a further node would share an index with another.
    if (nodes_.size() <= std::numeric_limits<uint16_t>::max()) {
      free_entry = nodes_.insert(nodes_.end(), nullptr);
    } else {
      free_entry = std::find(nodes_.begin(), nodes_.end(), nullptr);
      if (free_entry == nodes_.end()) throw Exception("MessageDispatcher: no free node index");
    }
  }
  *free_entry = &node;
  node.index_ = static_cast<uint16_t>(free_entry - nodes_.begin());
  node.domain_ = 0;
  next_index_ = static_cast<size_t>(node.index_) + 1;
  ++node_count_;
}

void TKxMessageDispatcher::LogOffNode(TKxMessageNode& node) {
  std::lock_guard guard(lock_);
  if (node.domain_ != 0) {
    if (domains_[node.domain_] != &node) throw Exception("UnregisterDomain: domain not registered");
    domains_[node.domain_] = nullptr;
    node.domain_ = 0;
    return;
  }
  if (node.index_ >= nodes_.size() || nodes_[node.index_] != &node) {
    throw Exception("MessageDispatcher: node log off failed");
  }
  nodes_[node.index_] = nullptr;
  node.index_ = 0;
  // With no node left the numbering starts afresh, as a new start-up expects.
  if (--node_count_ == 0) next_index_ = 0;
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
  return message.ReceiverNode() < nodes_.size() ? nodes_[message.ReceiverNode()] : nullptr;
}

int32_t TKxMessageDispatcher::NodeCount() const {
  std::lock_guard guard(lock_);
  return node_count_;
}

void KxCreateMessageDispatcher() { MessageDispatcher = new TKxMessageDispatcher; }

}  // namespace tav
