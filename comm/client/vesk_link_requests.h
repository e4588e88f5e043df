#pragma once

#include <cstdint>
#include <string>

#include "runtime/remote/kx_remote_requests.h"

namespace tav {

struct TReplyTimeouts;

// The requests that the drive connections of a client send to the Vesk server of another program
// instance, as the remote link answers them in the server's place once it has failed:
// "OpenDevice" and "CloseDevice" with "ERROR" and the link's failure, a telegram request with
// vrLinkClosed for each of its lines. The server may take a command's time with the drives'
// reply time-out, a telegram request's time with the reply time-out for each of its lines and
// once more the time that a busy drive may ask for.
class TVeskLinkRequests : public TKxRemoteRequests {
 public:
  // The host as the client names it; the time-outs are the program's own for its drives and
  // outlive this.
  TVeskLinkRequests(std::string host, const TReplyTimeouts& timeouts);

  int32_t AnswerTime(const TKxRemoteRequest& request) const override;
  std::string FailedAnswer(const TKxRemoteRequest& request,
                           const TKxLinkFailure& failure) const override;

 private:
  const std::string host_;
  const TReplyTimeouts& timeouts_;
};

// Why the link to the server on host carries nothing, in the user's words: what happened, when,
// and what to do.
std::string LinkFailureText(const std::string& host, const TKxLinkFailure& failure);

// Why the program reaches a drive no more, as the windows name it: while the program is the
// client of a server whose link has failed, that failure; else that the connection is lost.
std::string DriveLostText();

}  // namespace tav
