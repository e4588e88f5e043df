#include "comm/client/vesk_link_requests.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "comm/server/server_actor.h"
#include "comm/server/vesk_result.h"
#include "comm/server/vesk_server.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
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

int32_t TVeskLinkRequests::AnswerTime(const TKxRemoteRequest& request) const {
  int64_t time = timeouts_.reply_ms;
  if (request.receiver_node != kVeskCommandNode) {
    const auto lines = static_cast<int64_t>(LeadingFields(request.text).size());
    time = std::max<int64_t>(lines, 1) * timeouts_.reply_ms + timeouts_.busy_ms;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(time, 1, KxInfinite - 1));
}

std::string TVeskLinkRequests::FailedAnswer(const TKxRemoteRequest& request,
                                            TKxRemoteFailure failure) const {
  const bool closed = failure == TKxRemoteFailure::kLinkClosed;
  const std::vector<std::string> fields = LeadingFields(request.text);
  if (request.receiver_node == kVeskCommandNode) {
    const std::string reason = closed ? LinkClosedText(host_) : GetDeviceErrorText(vrTimeout);
    return Format("%s%cERROR%c%s", fields.empty() ? "" : fields[0], kMessageSeparator,
                  kMessageSeparator, reason);
  }
  std::string answer;
  for (const std::string& id : fields) {
    if (!answer.empty()) answer += kMessageLineEnd;
    answer += Format("%s%c%X", id, kMessageSeparator, closed ? vrLinkClosed : vrTimeout);
  }
  return answer;
}

std::string LinkClosedText(const std::string& host) {
  return Format("The link to the server %s was closed", host);
}

}  // namespace tav
