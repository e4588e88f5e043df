#include "runtime/remote/kx_remote_message_converter.h"

#include <limits>

#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// Its own inverse, for every byte: each character is XORed with a key that moves on with its
// position. Both ends of a link must keep to it, so it never changes.
void Scramble(std::string& payload) {
  uint8_t key = 0xA7;
  for (char& c : payload) {
    c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    key = static_cast<uint8_t>(key + 0x3D);
  }
}

uint32_t DecimalField(std::string_view header, size_t first, size_t count) {
  uint32_t value = 0;
  for (const char c : header.substr(first, count)) {
    if (c < '0' || c > '9') throw Exception("frame header is no number");
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

void CheckLimit(const char* field, uint32_t value, uint32_t limit) {
  if (value > limit) throw Exception(Format("%s %u above %u", field, value, limit));
}

}  // namespace

std::string TKxRemoteMessageConverter::Encode(const TKxMessage& message) {
  if (static_cast<uint32_t>(message.GetSize()) > kMaxPayload) {
    throw Exception(
        Format("TKxRemoteMessageConverter.Encode: payload of %d characters above the limit of %u",
               message.GetSize(), kMaxPayload));
  }
  std::string payload = message.GetText();
  Scramble(payload);
  return Format("%08zu%05u%05u%03u", payload.size(), message.SourceNode(), message.ReceiverNode(),
                message.Type()) +
         payload;
}

TKxRemoteFrameHeader TKxRemoteMessageConverter::ReadHeader(std::string_view text) {
  if (text.size() < kHeaderSize) throw Exception("frame header cut short");
  // Every digit first: a header that is no number says nothing about its fields.
  const uint32_t length = DecimalField(text, 0, 8);
  const uint32_t source = DecimalField(text, 8, 5);
  const uint32_t receiver = DecimalField(text, 13, 5);
  const uint32_t type = DecimalField(text, 18, 3);
  CheckLimit("frame length", length, kMaxPayload);
  CheckLimit("source node", source, std::numeric_limits<uint16_t>::max());
  CheckLimit("receiver node", receiver, std::numeric_limits<uint16_t>::max());
  CheckLimit("type", type, std::numeric_limits<uint8_t>::max());
  return {length, static_cast<uint16_t>(source), static_cast<uint16_t>(receiver),
          static_cast<uint8_t>(type)};
}

TKxMessage* TKxRemoteMessageConverter::Decode(std::string_view frame) {
  const TKxRemoteFrameHeader header = ReadHeader(frame);
  if (frame.size() != kHeaderSize + header.length) {
    throw Exception("TKxRemoteMessageConverter.Decode: frame does not have the length it names");
  }
  std::string payload(frame.substr(kHeaderSize));
  Scramble(payload);
  TKxMessage* message = KxGetMessage();
  // A pooled message keeps the addresses of its last use: the domains must not route this one.
  message->SetSourceNode(header.source_node);
  message->SetSourceDomain(0);
  message->SetReceiver(header.receiver_node, 0, header.type);
  message->SetText(payload);
  return message;
}

}  // namespace tav
