#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tav {

class TSLDictionary;

// The drive's command sequence as the sequencer page's text gives it: comma-separated pieces,
// pauses ("p" and milliseconds) before commands (1-based table numbers), 33 slots in all, even
// slots pauses, odd slots commands. "2, p200,8,3,p100,1" gives 0, 2, 200, 8, 0, 3, 100, 1 and
// zeros.
struct TZebSequence {
  static constexpr int kSlots = 33;
  static constexpr int32_t kMaxPause = 60000;

  std::array<int32_t, kSlots> Slots{};
  // Empty when the text is a sequence; else the message of the first fault, built from the
  // language texts, and the slots are not to be sent.
  std::string Error;

  static TZebSequence Parse(const std::string& text, int32_t command_count,
                            const TSLDictionary& texts);
};

}  // namespace tav
