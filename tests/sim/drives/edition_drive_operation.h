#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "tests/sim/drive_operation.h"

namespace tav::sim {

class DriveEditionTable;
class DriveMemory;

// How the edition drive answers the configurator: its control bits and motion commands move the
// slider, and its live variables show it. Thread-safe.
//
// The signals are Enable, Home and /Stop: under PC control (8272) the parameters 8273 to 8275;
// under IO control the input word 6060 (bits 0, 11 and 2), each signal on without its input where
// its "automatic" parameter (8448, 8449, 8452) is set. With Enable and /Stop the drive is enabled
// (main state 8), else disabled (2), the slider stopping where it is. Home rising, or an automatic
// Home while not homed, homes it: main state 9, to position 0 at the homing speed 6421, then homed
// (status bit 11). A motion command (6048, count in its low nibble other than the last one's,
// 6049) of master 60 runs when enabled and homed: sub 0 starts the table entry whose number the
// bytes of 6100 begin with (Move Absolute 1/1 and Move Relative 1/2 at their speed, in main state
// 15 "Going To Position", Home 2/0, Wait 3/0), showing it as the actual command 11008; sub 2 jogs
// by the step the bytes begin with; sub 5 runs the sequencer's slots 9984 to 10016 (pauses and
// entries) for the cycles 9265, or without end while 9264 is set, the cycle time in 11009; sub 6
// ends the sequence once its entry is done. Targets stay within the positions 9280 and 9281. The
// slider travels on the clock's milliseconds; status bit 10 says it has arrived.
class EditionDriveOperation {
 public:
  EditionDriveOperation(DriveMemory& memory, DriveEditionTable& table, DriveOperation::Clock clock);
  ~EditionDriveOperation();
  EditionDriveOperation(const EditionDriveOperation&) = delete;
  EditionDriveOperation& operator=(const EditionDriveOperation&) = delete;

 private:
  using Parameters = std::map<uint16_t, std::string>;
  enum TMotion { mNone, mHoming, mMove, mJog, mWait };

  void Update(Parameters& parameters, uint16_t upid, bool written);
  // Moves the slider on to the clock's time; a step that ends goes on with the sequence.
  void Travel(Parameters& parameters);
  void Arrived(Parameters& parameters);
  void RunCommand(Parameters& parameters);
  // Starts the entry; false when it has no command that the drive runs.
  bool StartEntry(Parameters& parameters, int number);
  void StartMove(TMotion kind, int64_t target, double speed);
  void StartHoming(const Parameters& parameters);
  void Stop();
  // The sequence's next step from its slot on: a pause, an entry, or the cycle's end.
  void StepSequence(Parameters& parameters);
  void ShowLive(Parameters& parameters) const;

  DriveMemory& memory_;
  DriveEditionTable& table_;
  DriveOperation::Clock clock_;
  std::mutex lock_;
  double now_ms_ = 0;  // the drive's time up to which the slider has moved
  double position_ = 0;
  int64_t target_ = 0;
  double speed_ = 0;  // position counts per millisecond
  TMotion motion_ = mNone;
  double wait_until_ms_ = 0;
  bool homed_ = true;
  bool enabled_ = true;
  bool last_home_ = false;
  int64_t lowest_ = 0;  // the positions the drive allows
  int64_t highest_ = 0;
  uint16_t command_ = 0;
  // The sequence: running, the slot it stands at, the cycles done and when the cycle began.
  bool sequence_ = false;
  int slot_ = 0;
  int cycles_done_ = 0;
  double cycle_start_ms_ = 0;
  uint16_t cycle_time_ms_ = 0;
};

}  // namespace tav::sim
