#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tav {

// A request that a client node has sent, kept so that the node can answer it in the peer's place.
struct TKxRemoteRequest {
  uint16_t source_node = 0;    // the requester, whom the answer reaches
  uint16_t receiver_node = 0;  // at the peer
  uint8_t type = 0;
  std::string text;
};

// Why a link carries nothing any more, for those who tell the user.
struct TKxLinkFailure {
  enum TKind : uint8_t {
    kNone,          // it connects, or is connected
    kNotConnected,  // the connect failed, for the reason
    kClosed,        // the peer closed the connection
    kLost,          // the connection broke, for the reason
    kSilent,        // the peer answered no request for silent_ms
    kGarbled,       // the peer sent what is no frame of the link: the reason says what
  };
  TKind kind = kNone;
  std::string reason;
  int32_t silent_ms = 0;
  std::chrono::system_clock::time_point at{};  // when the link ended
};

// What a client node knows of the protocol its link carries. Every message a client sends is a
// request that awaits one answer: the peer's message from the request's receiver node to its
// source node, of the request's type. When that answer cannot come, the node answers in the
// peer's place as the protocol says, so that no requester waits for ever.
class TKxRemoteRequests {
 public:
  virtual ~TKxRemoteRequests() = default;

  // How long the peer may take to answer the request, in ms (at least 1).
  virtual int32_t AnswerTime(const TKxRemoteRequest& request) const = 0;
  // The text of the answer that the request gets in the peer's place once the link has failed.
  virtual std::string FailedAnswer(const TKxRemoteRequest& request,
                                   const TKxLinkFailure& failure) const = 0;
};

}  // namespace tav
