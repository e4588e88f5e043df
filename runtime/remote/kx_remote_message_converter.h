#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

class TKxMessage;

// What a frame's header says: decimal digits of fixed width, payload length (8), source node (5),
// receiver node (5) and type (3).
struct TKxRemoteFrameHeader {
  uint32_t length = 0;
  uint16_t source_node = 0;
  uint16_t receiver_node = 0;
  uint8_t type = 0;
};

// Messages as the text frames of the remote link: the plain header, then one scrambled character
// per payload byte. The domains of a message are not carried. The scrambling only keeps the
// payload from reading as plain text; it hides nothing.
class TKxRemoteMessageConverter {
 public:
  static constexpr size_t kHeaderSize = 21;
  // Far above any message the program builds, so that a peer cannot make the link hold an
  // unbounded text.
  static constexpr uint32_t kMaxPayload = 16 * 1024 * 1024;

  // Raises for a payload longer than kMaxPayload.
  static std::string Encode(const TKxMessage& message);
  // The header at the front of text, which holds at least kHeaderSize characters. Raises the
  // fault of a header that cannot be trusted: then nothing after it on the stream can be either.
  static TKxRemoteFrameHeader ReadHeader(std::string_view text);
  // A message from the pool for a whole frame, with both domains 0; raises as ReadHeader does.
  static TKxMessage* Decode(std::string_view frame);
};

}  // namespace tav
