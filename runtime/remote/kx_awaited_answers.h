#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/remote/kx_remote_requests.h"

namespace tav {

class TKxMessage;

// The requests of a client node whose answers have not come yet, oldest first. At worst the peer
// serves them one after the other, so it may take the sum of their answer times before it
// answers any of them. Used on the node's thread only.
class TKxAwaitedAnswers {
 public:
  void Add(TKxRemoteRequest request, int32_t answer_time);
  // Whether the message from the peer answers a request awaited, the oldest it can answer, which
  // then is awaited no longer.
  bool Answers(const TKxMessage& message);
  bool Empty() const { return awaited_.empty(); }
  // How long the peer may go on answering none of them, in ms; KxInfinite while none is awaited.
  int32_t AnswerTime() const;
  // Every request awaited, oldest first; none is awaited afterwards.
  std::vector<TKxRemoteRequest> TakeAll();

 private:
  struct TAwaited {
    TKxRemoteRequest request;
    int32_t answer_time;
  };
  std::deque<TAwaited> awaited_;
};

}  // namespace tav
