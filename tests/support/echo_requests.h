#pragma once

#include <cstdint>
#include <string>

#include "runtime/remote/kx_remote_requests.h"

namespace tav::test {

// The protocol of the echo queue's clients on a remote link: the server may take answer_ms for
// each request; an answer in its place names how the link failed ("silent", "closed", ...) and
// the request's text.
class EchoRequests : public TKxRemoteRequests {
 public:
  explicit EchoRequests(int32_t answer_ms = 60000) : answer_ms_(answer_ms) {}

  int32_t AnswerTime(const TKxRemoteRequest&) const override { return answer_ms_; }
  std::string FailedAnswer(const TKxRemoteRequest& request,
                           const TKxLinkFailure& failure) const override {
    static const char* const kKinds[] = {"none", "not connected", "closed",
                                         "lost", "silent",        "garbled"};
    return std::string(kKinds[failure.kind]) + ": " + request.text;
  }

 private:
  const int32_t answer_ms_;
};

}  // namespace tav::test
