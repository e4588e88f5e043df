#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tav {

// Puts one node's telegram together from its frames, whose counts of frames still to follow go
// down by one to 0. A gap in the counts gives the telegram up: when the count jumps up, the
// telegram before lost its last frames and a new one begins; when it falls by more than one,
// frames in the middle were lost and the rest of that telegram is passed over. So a lost frame
// neither shortens a telegram nor glues it to the next, and a tail is never taken for a telegram.
class TCanCollector {
 public:
  static constexpr size_t kMaxTelegram = 255;

  // What one frame brought.
  struct TOutcome {
    bool GaveUp = false;    // a telegram was given up
    bool TooLong = false;   // given up as it grew beyond kMaxTelegram
    size_t Dropped = 0;     // bytes lost: those of the telegram given up, or of a frame passed over
    bool Complete = false;  // Telegram() holds a whole telegram of 1 to 255 bytes
  };

  TOutcome Take(uint8_t following, const uint8_t* data, size_t length);
  const std::string& Telegram() const { return buffer_; }

 private:
  std::string buffer_;
  int next_following_ = -1;    // the count the next frame must carry; -1 before a first frame
  bool passing_over_ = false;  // the rest of a telegram given up
};

}  // namespace tav
