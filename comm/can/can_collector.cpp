/*
 * Joins frames into telegrams by a countdown of the frames still following: 2, 1, 0 completes one,
 * while 2, 0 gives it up.
 */
#include "comm/can/can_collector.h"

namespace tav {

TCanCollector::TOutcome TCanCollector::Take(uint8_t following, const uint8_t* data, size_t length) {
  TOutcome outcome;
  // A count above the expected one starts a new telegram; the unfinished one is reported as given
  // up unless it already was.
  if (next_following_ < 0 || following > next_following_) {
    outcome.GaveUp = next_following_ >= 0 && !passing_over_;
    outcome.Dropped = outcome.GaveUp ? buffer_.size() : 0;
    buffer_.clear();
    passing_over_ = false;
  } else if (following < next_following_ && !passing_over_) {
    outcome.GaveUp = true;
    passing_over_ = true;
  } else if (passing_over_) {
    outcome.Dropped = length;
  }
  // After a count of 0 this is -1, so the next frame starts afresh.
  next_following_ = following - 1;
  if (!passing_over_ && buffer_.size() + length > kMaxTelegram) {
    outcome.GaveUp = outcome.TooLong = passing_over_ = true;
  }
  if (passing_over_) {
    if (outcome.GaveUp) outcome.Dropped = buffer_.size() + length;
    buffer_.clear();
    return outcome;
  }
  buffer_.append(reinterpret_cast<const char*>(data), length);
  // An empty telegram carries no command: it is dropped quietly.
  outcome.Complete = following == 0 && !buffer_.empty();
  return outcome;
}

}  // namespace tav
