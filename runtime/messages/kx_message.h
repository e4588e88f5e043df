#pragma once

#include <cstdint>
#include <string>

#include "runtime/messages/kx_buffer.h"
#include "runtime/tasks/kx_spin_lock.h"

namespace tav {

// A message between tasks and threads: source and receiver addresses (node index and domain; a
// domain of 0 means addressed by node index), a type whose meaning belongs to sender and
// receiver, and a byte payload. Messages come from MessagePool; whoever holds one owns it.
class TKxMessage {
 public:
  TKxMessage() = default;
  TKxMessage(const TKxMessage&) = delete;
  TKxMessage& operator=(const TKxMessage&) = delete;

  void SetReceiver(uint16_t node, uint8_t domain, uint8_t type);
  void SetReplyTo(const TKxMessage& request);  // back to the request's source, same type

  void Clear() { payload_.Clear(); }
  void AddByte(uint8_t value) { payload_.AddByte(value); }
  int32_t GetSize() const { return payload_.Size(); }
  std::string GetText() const;  // one character per byte
  void SetText(const std::string& text);
  const TKxBuffer& Payload() const { return payload_; }

  uint16_t SourceNode() const { return source_node_; }
  uint8_t SourceDomain() const { return source_domain_; }
  uint16_t ReceiverNode() const { return receiver_node_; }
  uint8_t ReceiverDomain() const { return receiver_domain_; }
  uint8_t Type() const { return type_; }
  void SetSourceNode(uint16_t node) { source_node_ = node; }
  void SetSourceDomain(uint8_t domain) { source_domain_ = domain; }
  void SetReceiverNode(uint16_t node) { receiver_node_ = node; }
  void SetReceiverDomain(uint8_t domain) { receiver_domain_ = domain; }
  void SetType(uint8_t type) { type_ = type; }

 private:
  friend class TKxMessagePool;  // the lists a message is in link through link_
  friend class TKxQueue;

  uint16_t source_node_ = 0;
  uint8_t source_domain_ = 0;
  uint16_t receiver_node_ = 0;
  uint8_t receiver_domain_ = 0;
  uint8_t type_ = 0;
  mutable TKxSpinLock lock_;  // the payload during GetText and SetText
  // The next message in the pool's free list or in a queue; nullptr also for the last one.
  TKxMessage* link_ = nullptr;
  TKxBuffer payload_;
};

}  // namespace tav
