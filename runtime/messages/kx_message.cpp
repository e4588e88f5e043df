/*
 * Addresses messages and converts their payload to and from text, holding the message's lock
 * during the conversion.
 */
#include "runtime/messages/kx_message.h"

#include <algorithm>

namespace tav {

void TKxMessage::SetReceiver(uint16_t node, uint8_t domain, uint8_t type) {
  receiver_node_ = node;
  receiver_domain_ = domain;
  type_ = type;
}

// The values are passed by copy, so a message can also be turned into the reply to itself.
void TKxMessage::SetReplyTo(const TKxMessage& request) {
  SetReceiver(request.source_node_, request.source_domain_, request.type_);
}

std::string TKxMessage::GetText() const {
  std::lock_guard guard(lock_);
  std::string text;
  text.reserve(static_cast<size_t>(payload_.Size()));
  for (const TKxBufferSegment* segment = payload_.FirstSegment(); segment;
       segment = segment->Next) {
    // The last segment may be partly filled: 300 bytes are appended as 128, 128 and 44.
    const size_t rest = static_cast<size_t>(payload_.Size()) - text.size();
    text.append(reinterpret_cast<const char*>(segment->Data),
                std::min<size_t>(rest, KxSegmentSize));
  }
  return text;
}

void TKxMessage::SetText(const std::string& text) {
  std::lock_guard guard(lock_);
  payload_.Clear();
  for (char c : text) payload_.AddByte(static_cast<uint8_t>(c));
}

}  // namespace tav
