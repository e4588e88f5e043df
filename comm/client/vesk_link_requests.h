#pragma once

#include <cstdint>
#include <string>

#include "runtime/remote/kx_remote_requests.h"

namespace tav {

struct TReplyTimeouts;

// The requests that the drive connections of a client send to the Vesk server of another program
// instance, as the remote link answers them in the server's place: "OpenDevice" and
// "CloseDevice" with "ERROR" and the reason, a telegram request with a result for each of its
// lines, vrTimeout (no answer) or vrLinkClosed, as the server answers a request whose drive
// does not answer. The server may take a command's time with the drives' reply time-out, a
// telegram request's time with the reply time-out for each of its lines and once more the time
// that a busy drive may ask for.
class TVeskLinkRequests : public TKxRemoteRequests {
 public:
  // The host as the client names it; the time-outs are the program's own for its drives and
  // outlive this.
  TVeskLinkRequests(std::string host, const TReplyTimeouts& timeouts);

  int32_t AnswerTime(const TKxRemoteRequest& request) const override;
  std::string FailedAnswer(const TKxRemoteRequest& request,
                           TKxRemoteFailure failure) const override;

 private:
  const std::string host_;
  const TReplyTimeouts& timeouts_;
};

// Why a request through the link to the server on host got no answer.
std::string LinkClosedText(const std::string& host);

}  // namespace tav
