#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/remote/kx_remote_requests.h"

namespace tav {

class TKxMessage;

// The requests of a client node whose answers have not come yet, oldest first. Each may take its
// own answer time, counted from when it was sent; an answer to any of them shows that the peer
// works, and it may serve those left one after the other, so their times count from that answer
// on. Times are the timer queue's milliseconds. Used on the node's thread only.
class TKxAwaitedAnswers {
 public:
  void Add(TKxRemoteRequest request, int32_t answer_time, int64_t now);
  // Whether the message from the peer answers a request awaited, the oldest it can answer, which
  // then is awaited no longer.
  bool Answers(const TKxMessage& message, int64_t now);
  bool Empty() const { return awaited_.empty(); }
  // How long until the first request awaited has had its time, in ms: 0 once one has, KxInfinite
  // while none is awaited.
  int32_t TimeLeft(int64_t now) const;
  // The answer time of the request whose time ends first; 0 while none is awaited.
  int32_t FirstAnswerTime() const;
  // Every request awaited, oldest first; none is awaited afterwards.
  std::vector<TKxRemoteRequest> TakeAll();

 private:
  struct TAwaited {
    TKxRemoteRequest request;
    int32_t answer_time;
    int64_t sent;
  };
  int64_t DueTime(const TAwaited& awaited) const;
  const TAwaited* FirstDue() const;

  std::deque<TAwaited> awaited_;
  int64_t last_answer_ = 0;
};

}  // namespace tav
