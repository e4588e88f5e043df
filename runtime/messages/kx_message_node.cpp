/*
 * Connects an end point to a dispatcher and carries messages both ways: SendMessage stamps the
 * source and hands over to the dispatcher, which calls DoMsgEvent on the receiving node.
 */
#include "runtime/messages/kx_message_node.h"

#include "runtime/objects/class_name.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav {

// Logging off takes the dispatcher's lock, so a delivery under way on another thread ends first.
TKxMessageNode::~TKxMessageNode() {
  if (dispatcher_) LogOff();
}

void TKxMessageNode::LogOn(TKxMessageDispatcher& dispatcher, uint8_t domain) {
  if (dispatcher_) {
    throw Exception(ClassNameOf(typeid(*this)) + ".LogOn: node is already logged on");
  }
  dispatcher.LogOnNode(*this, domain);
  dispatcher_ = &dispatcher;  // only once the dispatcher took the node
}

void TKxMessageNode::LogOff() {
  if (!dispatcher_) throw Exception(ClassNameOf(typeid(*this)) + ".LogOff: node is not logged on");
  dispatcher_->LogOffNode(*this);
  dispatcher_ = nullptr;
}

void TKxMessageNode::SendMessage(TKxMessage* message) {
  if (!dispatcher_) {
    // The caller loses the message on failure too and must not release it again; DoMsgEvent
    // without a handler does the same.
    KxReleaseMessage(message);
    throw Exception(ClassNameOf(typeid(*this)) + ".SendMessage: node is not logged on");
  }
  if (domain_ == 0) message->SetSourceNode(index_);
  message->SetSourceDomain(domain_);
  dispatcher_->DispatchMessage(message);
}

void TKxMessageNode::DoMsgEvent(TKxMessage* message) {
  message->SetReceiverDomain(0);
  if (!OnMsgEvent) {
    KxReleaseMessage(message);
    throw Exception("TKxMessageNode: OnMsgEvent not assigned");
  }
  OnMsgEvent(message);
}

}  // namespace tav
