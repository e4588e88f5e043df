#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TVariableService;

// The names of the drive's main states 0 to 19.
extern const char* const OperatingStateNames[20];

// The drive's live values, as last read through the variable service. A variable the drive
// lacks, or one not yet read, keeps the value before.
class TZebLiveData {
 public:
  // The variables read together in one transfer, in that order.
  static constexpr int32_t kVariables[] = {6007, 6008, 6059, 6005, 6013,
                                           6012, 6060, 6006, 11008, 11009};
  static constexpr int32_t kErrorMainState = 4;
  static constexpr int32_t kEnabledMainState = 8;

  void Bind(const TVariableService& variables) { variables_ = &variables; }
  void Read();

  std::string GetActualPositionText(const char* format) const;
  std::string GetDemandPositionText(const char* format) const;
  std::string GetTargetPositionText(const char* format) const;
  std::string GetCycleTimeText(const char* format) const;

  int32_t MainState() const { return state_word_ / 256; }
  bool InMotionState() const { return MainState() >= kEnabledMainState; }
  bool IsHomed() const { return (status_word_ >> 11) & 1; }
  bool InTargetPosition() const { return (status_word_ >> 10) & 1; }
  bool IsEnableInputSet() const { return input_word_ & 1; }
  bool IsHomeInputSet() const { return (input_word_ >> 11) & 1; }
  bool IsStopInputSet() const { return (input_word_ >> 2) & 1; }
  int64_t WarningWord() const { return warning_word_; }
  int64_t ErrorCode() const { return error_code_; }
  int64_t ActualCommand() const { return actual_command_; }

 private:
  // The SI value through the device unit of the number, or of the variable when it is 0.
  std::string ValueText(double value, int32_t unit_number, int32_t variable,
                        const char* format) const;

  const TVariableService* variables_ = nullptr;
  double actual_position_ = 0;
  double demand_position_ = 0;
  double target_position_ = 0;
  int64_t status_word_ = 0;
  int64_t warning_word_ = 0;
  int64_t error_code_ = 0;
  int64_t input_word_ = 0;
  int64_t state_word_ = 0;
  int64_t actual_command_ = 0;
  double cycle_time_ = 0;
};

}  // namespace tav
