#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace tav::sim {

class DriveMemory;

// The drive's operation over its variables, for the control panel: the control word 6000 takes
// the override value 6004 where the override mask 6001 has bits and the drive's own source
// elsewhere; the main state in 6006 is 2, 8 while control bit 0 is set, 4 while an injected
// fault (source 6011, code 6012) waits for control bit 7 to rise. A header written to 6048 runs
// only in state 8, with motion commands from the PC (6020 bit 4) and a count other than the last
// command's (6049): 6049 and the parameter words 6050..6057 take it and the bytes of 6100, and
// command 01h/1 moves the positions 6007 and 6008 by its first parameter. Forced IO lines show
// in the actual words 6061, 6064 and 6068. Thread-safe.
class DriveOperation {
 public:
  explicit DriveOperation(DriveMemory& memory);
  ~DriveOperation();
  DriveOperation(const DriveOperation&) = delete;
  DriveOperation& operator=(const DriveOperation&) = delete;

  // The control word's bits where no override applies.
  void SetControlSource(uint16_t word);
  // A fault logged until control bit 7 rises.
  void InjectFault(uint16_t source, uint16_t code);

 private:
  using Parameters = std::map<uint16_t, std::string>;
  void Update(Parameters& parameters, uint16_t upid, bool written);
  void RunCommand(Parameters& parameters);

  DriveMemory& memory_;
  std::mutex lock_;
  uint16_t source_ = 0;
  bool fault_ = false;
  uint16_t fault_source_ = 0;
  uint16_t fault_code_ = 0;
  bool fault_pending_ = false;  // to be written at the next access
  bool last_bit7_ = false;
};

}  // namespace tav::sim
