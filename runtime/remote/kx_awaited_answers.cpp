/*
 * Matches incoming messages to the requests they answer and works out when the next answer is
 * overdue. Add appends in sending order, which lets Answers settle the oldest match by searching
 * from the front. Each match also moves last_answer_, from which the due times of the requests
 * left are derived anew at every query.
 */
#include "runtime/remote/kx_awaited_answers.h"

#include <algorithm>
#include <utility>

#include "runtime/messages/kx_message.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

void TKxAwaitedAnswers::Add(TKxRemoteRequest request, int32_t answer_time, int64_t now) {
  awaited_.push_back({std::move(request), answer_time, now});
}

bool TKxAwaitedAnswers::Answers(const TKxMessage& message, int64_t now) {
  const auto answered = std::find_if(awaited_.begin(), awaited_.end(), [&](const TAwaited& a) {
    return a.request.source_node == message.ReceiverNode() &&
           a.request.receiver_node == message.SourceNode() && a.request.type == message.Type();
  });
  if (answered == awaited_.end()) return false;
  awaited_.erase(answered);
  last_answer_ = now;
  return true;
}

// A request sent at 1000 with answer time 500 is due at 1500; after another answer at 1200 it is
// due at 1700.
int64_t TKxAwaitedAnswers::DueTime(const TAwaited& awaited) const {
  return std::max(awaited.sent, last_answer_) + awaited.answer_time;
}

const TKxAwaitedAnswers::TAwaited* TKxAwaitedAnswers::FirstDue() const {
  const auto first = std::min_element(
      awaited_.begin(), awaited_.end(),
      [this](const TAwaited& a, const TAwaited& b) { return DueTime(a) < DueTime(b); });
  return first == awaited_.end() ? nullptr : &*first;
}

int32_t TKxAwaitedAnswers::TimeLeft(int64_t now) const {
  const TAwaited* first = FirstDue();
  if (!first) return KxInfinite;
  // The upper bound keeps a very long wait distinct from KxInfinite, which means that nothing is
  // awaited.
  return static_cast<int32_t>(std::clamp<int64_t>(DueTime(*first) - now, 0, KxInfinite - 1));
}

int32_t TKxAwaitedAnswers::FirstAnswerTime() const {
  const TAwaited* first = FirstDue();
  return first ? first->answer_time : 0;
}

std::vector<TKxRemoteRequest> TKxAwaitedAnswers::TakeAll() {
  std::vector<TKxRemoteRequest> requests;
  for (TAwaited& a : awaited_) requests.push_back(std::move(a.request));
  awaited_.clear();
  return requests;
}

}  // namespace tav
