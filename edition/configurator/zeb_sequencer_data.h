#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tav {

class TParameterService;

// The drive's sequencer: 33 slots in parameters 9984 to 10016. Even slots hold pauses in
// milliseconds (0: none), odd slots command-table entry numbers; the first odd slot holding 0
// ends the sequence. Its text lists commands and pauses ("P" and the milliseconds) by ", ".
class TZebSequencerData {
 public:
  static constexpr int32_t kSlotCount = 33;
  static constexpr int32_t kFirstParameter = 9984;
  using TSlots = std::array<int64_t, kSlotCount>;

  void Bind(const TParameterService& parameters) { parameters_ = &parameters; }
  // The slots as last read: a parameter the drive lacks or has not read gives 0.
  void Load();
  const TSlots& Slots() const { return slots_; }
  void SetSlots(const TSlots& slots) { slots_ = slots; }

  std::string GetText() const;
  // On success the pending slots are replaced; an error shows its message in an error box.
  bool ParseText(const std::string& text, int32_t highest_command);
  const TSlots& GetPendingSlots() const { return pending_; }

 private:
  const TParameterService* parameters_ = nullptr;
  TSlots slots_{};
  TSlots pending_{};
};

}  // namespace tav
