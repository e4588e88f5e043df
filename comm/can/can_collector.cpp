#include "comm/can/can_collector.h"

namespace tav {

TCanCollector::TOutcome TCanCollector::Take(uint8_t following, const uint8_t* data,
                                            size_t length) {
  TOutcome outcome;
  if (next_following_ < 0 || following > next_following_) {
    if (next_following_ >= 0 && !passing_over_) outcome.Dropped = buffer_.size();
    buffer_.clear();
    passing_over_ = false;
  } else if (following < next_following_ && !passing_over_) {
    outcome.Dropped = buffer_.size() + length;
    buffer_.clear();
    passing_over_ = true;
  }
  next_following_ = following - 1;
  if (passing_over_) return outcome;
  if (buffer_.size() + length > kMaxTelegram) {
    outcome.Dropped = buffer_.size() + length;
    outcome.TooLong = true;
    buffer_.clear();
    passing_over_ = true;
    return outcome;
  }
  buffer_.append(reinterpret_cast<const char*>(data), length);
  // An empty telegram carries no command: it is dropped quietly.
  outcome.Complete = following == 0 && !buffer_.empty();
  return outcome;
}

}  // namespace tav
