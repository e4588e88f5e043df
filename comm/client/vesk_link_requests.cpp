/*
 * Works out how long the server may take over a request and, once the link has failed, writes the
 * answer that stands in for the server's. Both split the requests by receiver node:
 * kVeskCommandNode gets a single command, while other nodes get telegram requests with one id per
 * line, which LeadingFields collects. LinkFailureText turns the failure into a sentence, both for
 * the answers to commands and for DriveLostText.
 */
#include "comm/client/vesk_link_requests.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include "comm/client/vesk_server_domain.h"
#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "comm/server/server_actor.h"
#include "comm/server/vesk_result.h"
#include "comm/server/vesk_server.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// The first field of each line of a request as the server reads them: the command, or the
// request ids of the lines up to the first line without one.
std::vector<std::string> LeadingFields(const std::string& text) {
  TKxMessage* request = KxGetMessage();
  request->SetText(text);
  TMessageReader reader;
  reader.SetMessage(request);  // goes back to the pool with the reader
  std::vector<std::string> fields;
  for (std::string field = reader.GetCommand(); !field.empty(); field = reader.GetCommand()) {
    fields.push_back(field);
  }
  return fields;
}

}  // namespace

TVeskLinkRequests::TVeskLinkRequests(std::string host, const TReplyTimeouts& timeouts)
    : host_(std::move(host)), timeouts_(timeouts) {}

// A telegram request counts as at least one line: with reply_ms 500 and busy_ms 2000, three lines
// give 3 * 500 + 2000 = 3500, and a request without ids gives 2500.
int32_t TVeskLinkRequests::AnswerTime(const TKxRemoteRequest& request) const {
  int64_t time = timeouts_.reply_ms;
  if (request.receiver_node != kVeskCommandNode) {
    const auto lines = static_cast<int64_t>(LeadingFields(request.text).size());
    time = std::max<int64_t>(lines, 1) * timeouts_.reply_ms + timeouts_.busy_ms;
  }
  // The sum is held in 64 bits so that many lines do not overflow 32; the clamp then keeps the
  // result at 1 or more and below KxInfinite.
  return static_cast<int32_t>(std::clamp<int64_t>(time, 1, KxInfinite - 1));
}

std::string TVeskLinkRequests::FailedAnswer(const TKxRemoteRequest& request,
                                            const TKxLinkFailure& failure) const {
  const std::vector<std::string> fields = LeadingFields(request.text);
  if (request.receiver_node == kVeskCommandNode) {
    return Format("%s%cERROR%c%s", fields.empty() ? "" : fields[0], kMessageSeparator,
                  kMessageSeparator, LinkFailureText(host_, failure));
  }
  std::string answer;
  for (const std::string& id : fields) {
    // The line end goes between lines only: two ids give two lines with nothing after the last,
    // and a request without ids gives an empty answer.
    if (!answer.empty()) answer += kMessageLineEnd;
    answer += Format("%s%c%X", id, kMessageSeparator, vrLinkClosed);
  }
  return answer;
}

std::string LinkFailureText(const std::string& host, const TKxLinkFailure& failure) {
  constexpr const char* kAgain = "start the program again to reach it";
  const std::time_t at = std::chrono::system_clock::to_time_t(failure.at);
  std::tm local{};
  localtime_r(&at, &local);
  // Local time with two digits each for hours and minutes, so five past nine in the morning reads
  // 09:05.
  const std::string time = Format("%.2d:%.2d", local.tm_hour, local.tm_min);
  switch (failure.kind) {
    case TKxLinkFailure::kNotConnected:
      return Format("The server %s cannot be reached (%s); check that the program runs there as "
                    "SERVER, then %s",
                    host, failure.reason, kAgain);
    case TKxLinkFailure::kClosed:
      return Format("The link to the server %s was closed at %s; %s", host, time, kAgain);
    case TKxLinkFailure::kLost:
      return Format("The link to the server %s was lost at %s (%s); %s", host, time,
                    failure.reason, kAgain);
    case TKxLinkFailure::kSilent:
      // Dividing by 1000.0 keeps fractions, so 1500 ms reads as 1.5 s and 2000 ms as 2 s.
      return Format("The server %s did not answer within %g s, so the link to it was closed at "
                    "%s; %s",
                    host, failure.silent_ms / 1000.0, time, kAgain);
    case TKxLinkFailure::kGarbled:
      return Format("The server %s does not speak the program's link protocol (%s), so the link "
                    "to it was closed at %s; check that the program runs there as SERVER, then "
                    "%s",
                    host, failure.reason, time, kAgain);
    // Leaves the switch for the plain sentence below, which names neither a time nor a remedy.
    case TKxLinkFailure::kNone:
      break;
  }
  return Format("The link to the server %s was closed", host);
}

std::string DriveLostText() {
  // The failure is read only after the link has signalled its end; without a link, or while it
  // still runs, the general text applies.
  if (VeskServerLink && VeskServerLink->LinkEnded().State()) {
    return LinkFailureText(VeskServerLink->PeerAddress(), VeskServerLink->Failure());
  }
  return "the connection to the drive is lost";
}

}  // namespace tav
