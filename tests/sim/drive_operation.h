#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tav::sim {

class DriveMemory;

// The drive's operation over its variables, for the control panel: the control word 6000 takes
// the override value 6004 where the override mask 6001 has bits and the drive's own source
// elsewhere; the main state in 6006 is 2, 8 while control bit 0 is set, 4 while an injected
// fault (source 6011, code 6012) waits for control bit 7 to rise; status word 6005 shows state 8
// in bit 0 (operation enabled) and state 4 in bit 3 (error). A header written to 6048 runs
// only in state 8, with motion commands from the PC (6020 bit 4) and a count other than the last
// command's (6049): 6049 and the parameter words 6050..6057 take it and the bytes of 6100. The
// commands of master ID 01h move the positions 6007 and 6008: sub ID 0 to its first parameter,
// 1 by it, 2 to the value of the parameter whose UPID it is, 3 and 4 to the upper and lower
// position limits 6412 and 6411 (as far as 32 bits reach without them), 7 nowhere further; 02h/0
// moves them home to 0. Forced IO lines show in the actual words 6061, 6064 and 6068.
// Thread-safe.
//
// Without a clock every move is done at once. With one, the slider travels at the command's speed
// (its second parameter word; the first for homing) times the speed scale, in position units per
// second, the clock's milliseconds counting; while it travels the actual speed 6009 is that speed,
// the motor current 6010 the running current, in the direction of travel, and status bit 13 is
// set, at its target bit 10; the drive's clock (6080 hours, 6081 milliseconds) runs on from where
// it stood.
class DriveOperation {
 public:
  explicit DriveOperation(DriveMemory& memory);
  ~DriveOperation();
  DriveOperation(const DriveOperation&) = delete;
  DriveOperation& operator=(const DriveOperation&) = delete;

  // The words of a drive that runs the drive-operation trees: its clock 12 h 184500 ms, firmware
  // 3.5 on hardware type 2, no bit forced, bit 0 from the interface, bit 3 from input X4.7
  // inverted, scale parameters 10, 100 and 1000, the motor homed, every variable 0.
  static void SetUpWords(DriveMemory& memory);

  // The control word's bits where no override applies.
  void SetControlSource(uint16_t word);
  // A fault logged until control bit 7 rises.
  void InjectFault(uint16_t source, uint16_t code);

  // The clock of timed motion, in milliseconds; position units per speed unit and second; the
  // motor current while the slider travels.
  using Clock = std::function<int64_t()>;
  void SetClock(Clock clock, double speed_scale, int16_t running_current);

 private:
  using Parameters = std::map<uint16_t, std::string>;
  void Update(Parameters& parameters, uint16_t upid, bool written);
  void RunCommand(Parameters& parameters);
  // Where a command of the header sends the slider; nothing for one that does not move it.
  std::optional<int64_t> TargetOf(uint8_t master, uint8_t sub, const Parameters& parameters) const;
  void StartMove(Parameters& parameters, int64_t target, uint32_t speed);
  // Moves the slider and the drive's clock on to the clock's time.
  void Travel(Parameters& parameters);

  DriveMemory& memory_;
  std::mutex lock_;
  uint16_t source_ = 0;
  bool fault_ = false;
  uint16_t fault_source_ = 0;
  uint16_t fault_code_ = 0;
  bool fault_pending_ = false;  // to be written at the next access
  bool last_bit7_ = false;
  Clock clock_;
  double speed_scale_ = 0;
  int16_t running_current_ = 0;
  int64_t last_ms_ = 0;
  int64_t clock_base_ms_ = 0;  // the drive's clock when the clock was set
  int64_t clock_start_ms_ = 0;
  double position_ = 0;  // of a timed move
  int64_t target_ = 0;
  double speed_ = 0;  // position units per millisecond of a timed move; 0 at rest
  uint32_t speed_word_ = 0;
};

}  // namespace tav::sim
