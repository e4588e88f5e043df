#include "runtime/remote/kx_awaited_answers.h"

#include <algorithm>
#include <utility>

#include "runtime/messages/kx_message.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

void TKxAwaitedAnswers::Add(TKxRemoteRequest request, int32_t answer_time) {
  awaited_.push_back({std::move(request), answer_time});
}

bool TKxAwaitedAnswers::Answers(const TKxMessage& message) {
  const auto answered = std::find_if(awaited_.begin(), awaited_.end(), [&](const TAwaited& a) {
    return a.request.source_node == message.ReceiverNode() &&
           a.request.receiver_node == message.SourceNode() && a.request.type == message.Type();
  });
  if (answered == awaited_.end()) return false;
  awaited_.erase(answered);
  return true;
}

int32_t TKxAwaitedAnswers::AnswerTime() const {
  int64_t sum = 0;
  for (const TAwaited& a : awaited_) sum += a.answer_time;
  if (awaited_.empty()) return KxInfinite;
  return static_cast<int32_t>(std::min<int64_t>(sum, KxInfinite - 1));
}

std::vector<TKxRemoteRequest> TKxAwaitedAnswers::TakeAll() {
  std::vector<TKxRemoteRequest> requests;
  for (TAwaited& a : awaited_) requests.push_back(std::move(a.request));
  awaited_.clear();
  return requests;
}

}  // namespace tav
