/*
 * Simulates the motion of a drive as a state machine that advances only when the memory's
 * parameter hook calls it. Each call of Update first carries the slider on to the clock's time,
 * then reads the control signals, then runs a newly written motion command, and last writes the
 * resulting live values back. Moves, homings, jogs and waits share one motion state, with at most
 * one of them under way. When one ends, Arrived passes control to StepSequence if a sequence is
 * running, and that starts the next step. The state is guarded by the lock that Update takes, so
 * the private methods below it take none.
 */
#include "tests/sim/drives/edition_drive_operation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_memory.h"
#include "tests/sim/little_endian.h"

namespace tav::sim {

namespace {

constexpr uint16_t kPCControl = 8272;
constexpr uint16_t kEnable = 8273;
constexpr uint16_t kHome = 8274;
constexpr uint16_t kStop = 8275;
constexpr uint16_t kEnableAutomatic = 8448;
constexpr uint16_t kHomeAutomatic = 8449;
constexpr uint16_t kStopAutomatic = 8452;
constexpr uint16_t kInputs = 6060;
constexpr uint32_t kEnableInput = 1u << 0;
constexpr uint32_t kStopInput = 1u << 2;
constexpr uint32_t kHomeInput = 1u << 11;
constexpr uint16_t kStatusWord = 6005;
constexpr uint16_t kStateWord = 6006;
constexpr uint16_t kActualPosition = 6007;
constexpr uint16_t kDemandPosition = 6008;
constexpr uint16_t kTargetPosition = 6059;
constexpr uint16_t kActualCommand = 11008;
constexpr uint16_t kCycleTime = 11009;
constexpr uint32_t kInTarget = 1u << 10;
constexpr uint32_t kHomed = 1u << 11;
constexpr uint16_t kHeader = 6048;
constexpr uint16_t kLastHeader = 6049;
constexpr uint16_t kData = 6100;
constexpr uint16_t kHomingSpeed = 6421;
constexpr uint16_t kMinimalPosition = 9280;
constexpr uint16_t kMaximalPosition = 9281;
constexpr uint16_t kUnlimited = 9264;
constexpr uint16_t kCycles = 9265;
constexpr uint16_t kFirstSlot = 9984;
constexpr int kSlots = 33;
// The configurator's commands: master 60 with the entry start, the jog and the sequence's start
// and end.
constexpr uint32_t kConfiguratorMaster = 60;
constexpr uint32_t kEntryStart = 0;
constexpr uint32_t kJog = 2;
constexpr uint32_t kSequenceStart = 5;
constexpr uint32_t kSequenceStop = 6;
// Main states: disabled, enabled, homing, going to a position.
constexpr uint32_t kDisabled = 2;
constexpr uint32_t kEnabled = 8;
constexpr uint32_t kHoming = 9;
constexpr uint32_t kGoingToPosition = 15;
// Position counts (1 um) per millisecond: of a jog, of a homing without its speed set, of a move
// whose entry gives none.
constexpr double kJogSpeed = 10;
constexpr double kDefaultSpeed = 20;
// The steps that end within one look of the program at most: more start again at the next.
constexpr int kMostStepsAtOnce = 1000;
// Where an entry image keeps its command and its first two parameters.
constexpr size_t kCommandByte = 4;
constexpr size_t kFirstParameter = 6;
constexpr size_t kSecondParameter = 10;

using Parameters = std::map<uint16_t, std::string>;

// Reads at most the first four bytes. A variable that the drive lacks reads as 0, so an absent
// signal is off and an absent limit is 0.
uint32_t Get(const Parameters& parameters, uint16_t upid) {
  const auto found = parameters.find(upid);
  if (found == parameters.end()) return 0;
  return static_cast<uint32_t>(
      ReadLittleEndian(found->second, 0, std::min<size_t>(found->second.size(), 4)));
}

// Brings back the sign of a 32-bit value: FFFFFFFFh becomes -1.
int64_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// Keeps the width of a variable the drive has; nothing for one it has not.
void Set(Parameters& parameters, uint16_t upid, int64_t value) {
  const auto found = parameters.find(upid);
  if (found != parameters.end()) {
    found->second = LittleEndian(static_cast<uint64_t>(value), found->second.size());
  }
}

}  // namespace

// Takes over position, target, homed bit and counters from the memory, so that the first look at
// the live variables shows what was there before. The hook is set last, once the state that Update
// works on is filled.
EditionDriveOperation::EditionDriveOperation(DriveMemory& memory, DriveEditionTable& table,
                                             DriveOperation::Clock clock)
    : memory_(memory), table_(table), clock_(std::move(clock)) {
  const auto value = [&memory](uint16_t upid) {
    const std::string bytes = memory.Parameter(upid);
    return static_cast<uint32_t>(ReadLittleEndian(bytes, 0, std::min<size_t>(bytes.size(), 4)));
  };
  now_ms_ = static_cast<double>(clock_());
  position_ = static_cast<double>(Signed(value(kActualPosition)));
  target_ = Signed(value(kTargetPosition));
  homed_ = (value(kStatusWord) & kHomed) != 0;
  command_ = static_cast<uint16_t>(value(kActualCommand));
  cycle_time_ms_ = static_cast<uint16_t>(value(kCycleTime));
  memory_.SetParameterHook([this](Parameters& parameters, uint16_t upid, bool written) {
    Update(parameters, upid, written);
  });
}

// The hook holds this object's address, so it must go before the object does.
EditionDriveOperation::~EditionDriveOperation() { memory_.SetParameterHook(nullptr); }

void EditionDriveOperation::Update(Parameters& parameters, uint16_t upid, bool written) {
  std::lock_guard guard(lock_);
  // First of all, under the signals as they were: if Enable drops in this call, the slider has
  // travelled up to now and Stop holds it there.
  Travel(parameters);
  const bool pc = Get(parameters, kPCControl) != 0;
  const uint32_t inputs = Get(parameters, kInputs);
  const auto signal = [&](uint16_t pc_upid, uint16_t automatic, uint32_t input) {
    return pc ? Get(parameters, pc_upid) != 0
              : Get(parameters, automatic) != 0 || (inputs & input) != 0;
  };
  // /Stop is on when the drive may run, so both signals are needed; losing either one disables.
  const bool enabled =
      signal(kEnable, kEnableAutomatic, kEnableInput) && signal(kStop, kStopAutomatic, kStopInput);
  // Only the change to disabled stops the motion. Enabling again resumes nothing, as Stop has
  // ended the sequence too.
  if (enabled_ && !enabled) Stop();
  enabled_ = enabled;
  // An automatic Home homes whenever the drive is not homed; the others on their rising edge.
  const bool automatic_home = !pc && Get(parameters, kHomeAutomatic) != 0;
  const bool home = pc               ? Get(parameters, kHome) != 0
                    : automatic_home ? !homed_
                                     : (inputs & kHomeInput) != 0;
  if (enabled && home && (automatic_home || !last_home_) && motion_ != mHoming) {
    sequence_ = false;
    StartHoming(parameters);
  }
  // Kept up even while disabled, so that a Home raised before Enable is not taken for a rising
  // edge once the drive is enabled.
  last_home_ = home;
  // Read before the command runs, because StartMove clamps its target with them. A step that
  // Travel started above still used the limits of the previous call.
  lowest_ = Signed(Get(parameters, kMinimalPosition));
  highest_ = Signed(Get(parameters, kMaximalPosition));
  // A command runs at the moment its header is written, so its data has to be in 6100 by then.
  if (written && upid == kHeader) RunCommand(parameters);
  ShowLive(parameters);
}

void EditionDriveOperation::Travel(Parameters& parameters) {
  const auto now = static_cast<double>(clock_());
  // Each step that ends on the way starts the next one at the time it ended, so that a sequence
  // keeps its pace however seldom the program looks.
  for (int steps = 0; motion_ != mNone && steps < kMostStepsAtOnce; ++steps) {
    double ends = static_cast<double>(wait_until_ms_);
    if (motion_ != mWait) {
      // The callers of StartMove pass a speed above 0, which the division below relies on. At 20
      // counts per millisecond from 0 to 1000, the slider stands at 600 after 30 ms and arrives
      // after 50 ms.
      const double distance = static_cast<double>(target_) - position_;
      if (now_ms_ + std::abs(distance) / speed_ > now) {
        // A clock that steps back moves nothing, and now_ms_ does not follow it back.
        position_ += (distance < 0 ? -1 : 1) * speed_ * std::max(now - now_ms_, 0.0);
        break;
      }
      ends = now_ms_ + std::abs(distance) / speed_;
      // Set to the target exactly, so that rounding does not add up from one move to the next.
      position_ = static_cast<double>(target_);
    } else if (ends > now) {
      break;
    }
    // The drive's time stops at the end of this step, because Arrived starts the next one from
    // now_ms_.
    now_ms_ = std::max(now_ms_, ends);
    Arrived(parameters);
  }
  now_ms_ = std::max(now_ms_, now);
}

void EditionDriveOperation::Arrived(Parameters& parameters) {
  if (motion_ == mHoming) homed_ = true;
  // Cleared before the sequence goes on: if StepSequence finds nothing to start, the drive is left
  // at rest.
  motion_ = mNone;
  speed_ = 0;
  if (sequence_) StepSequence(parameters);
}

void EditionDriveOperation::RunCommand(Parameters& parameters) {
  const uint32_t header = Get(parameters, kHeader);
  // Writing a header with the same count again is no new command. For example, 3C01h is master 60,
  // sub 0, count 1, and it must be followed by a count other than 1.
  if ((header & 0x0F) == (Get(parameters, kLastHeader) & 0x0F)) return;
  // Marked as seen before the checks, so a command refused for want of Enable or homing does not
  // run later by itself; it needs a new count.
  Set(parameters, kLastHeader, header);
  if (!enabled_ || !homed_ || motion_ == mHoming || (header >> 8 & 0xFF) != kConfiguratorMaster) {
    return;
  }
  std::string data = parameters.count(kData) ? parameters[kData] : "";
  // Missing bytes read as zeros.
  data.resize(4, '\0');
  switch (header >> 4 & 0x0F) {
    case kEntryStart:
      sequence_ = false;
      StartEntry(parameters, static_cast<int>(ReadLittleEndian(data, 0, 2)));
      break;
    case kJog: {
      // Jogs add up: a second step of 1000 during the first goes to 2000 from the start, wherever
      // the slider is. After other motions the step counts from the position.
      const int64_t from = motion_ == mJog ? target_ : std::llround(position_);
      StartMove(mJog, from + Signed(static_cast<uint32_t>(ReadLittleEndian(data, 0, 4))),
                kJogSpeed);
      break;
    }
    case kSequenceStart:
      sequence_ = true;
      slot_ = 0;
      cycles_done_ = 0;
      cycle_start_ms_ = now_ms_;
      // With a motion under way the sequence waits, and Arrived takes its first step.
      if (motion_ == mNone) StepSequence(parameters);
      break;
    case kSequenceStop:
      // The step under way goes on to its end, where Arrived then finds no sequence to continue.
      sequence_ = false;
      break;
    default:
      break;
  }
}

// A relative move counts from the last target and not from the position: -100000 after a target of
// 400000 goes to 300000. Speeds are in um/s and become counts per millisecond, so 50000 gives 50.
// On false, the motion and the shown command stay as they were.
bool EditionDriveOperation::StartEntry(Parameters& parameters, int number) {
  const std::optional<std::string> image = table_.Image(number);
  if (!image || image->size() < kSecondParameter + 4) return false;
  const auto master = static_cast<uint8_t>((*image)[kCommandByte + 1]);
  const auto sub = static_cast<uint8_t>((*image)[kCommandByte]) >> 4;
  const int64_t first = Signed(static_cast<uint32_t>(ReadLittleEndian(*image, kFirstParameter, 4)));
  const double speed =
      static_cast<double>(ReadLittleEndian(*image, kSecondParameter, 4)) / 1000;  // um/s
  if (master == 1 && (sub == 1 || sub == 2)) {
    StartMove(mMove, sub == 1 ? first : target_ + first, speed > 0 ? speed : kDefaultSpeed);
  } else if (master == 2 && sub == 0) {
    StartHoming(parameters);
  } else if (master == 3 && sub == 0) {
    motion_ = mWait;
    wait_until_ms_ = now_ms_ + static_cast<double>(ReadLittleEndian(*image, kFirstParameter, 2));
  } else {
    return false;
  }
  command_ = static_cast<uint16_t>(number);
  return true;
}

void EditionDriveOperation::StartMove(TMotion kind, int64_t target, double speed) {
  // With the lower limit not below the upper one, as when both read 0, there is no clamping. With
  // limits of 0 and 500000, a target of 600000 becomes 500000.
  motion_ = kind;
  // A target beyond the positions the drive allows ends at them; homing goes to 0 whatever they are.
  target_ = kind == mHoming || lowest_ >= highest_ ? target : std::clamp(target, lowest_, highest_);
  speed_ = speed;
}

void EditionDriveOperation::StartHoming(const Parameters& parameters) {
  const double speed = static_cast<double>(Get(parameters, kHomingSpeed)) / 1000;
  // Stays false until Arrived sets it at the end, so a homing cut off by Stop leaves the drive not
  // homed and motion commands refused.
  homed_ = false;
  StartMove(mHoming, 0, speed > 0 ? speed : kDefaultSpeed);
}

void EditionDriveOperation::Stop() {
  motion_ = mNone;
  speed_ = 0;
  // The next relative move then counts from where the slider stopped and not from the target it
  // missed.
  target_ = std::llround(position_);
  sequence_ = false;
}

void EditionDriveOperation::StepSequence(Parameters& parameters) {
  int cycle_ends = 0;  // a whole cycle without a step that waits ends the sequence
  while (sequence_) {
    const auto slot = static_cast<uint16_t>(kFirstSlot + slot_);
    // Even slots hold pauses in milliseconds and odd ones entry numbers. With slots 100, 3, 0, 0
    // the cycle waits 100 ms, runs entry 3 and ends at the second entry slot; without an entry of
    // 0 it ends after slot 32.
    if (slot_ >= kSlots || (slot_ % 2 == 1 && Get(parameters, slot) == 0)) {
      // Capped before the conversion, since the cycle time has 16 bits.
      cycle_time_ms_ = static_cast<uint16_t>(std::lround(std::min(now_ms_ - cycle_start_ms_, 65535.0)));
      cycle_start_ms_ = now_ms_;
      slot_ = 0;
      ++cycles_done_;
      const bool more = Get(parameters, kUnlimited) != 0 ||
                        cycles_done_ < static_cast<int>(Get(parameters, kCycles));
      // No time passes inside this loop, so a second cycle end in one call means that a whole
      // cycle started nothing, which would otherwise loop without end. A cycle count of 0 runs one
      // cycle, as 1 does.
      sequence_ = more && ++cycle_ends < 2;
      continue;
    }
    const uint32_t value = Get(parameters, slot);
    const bool pause = slot_ % 2 == 0;
    ++slot_;
    if (pause && value > 0) {
      motion_ = mWait;
      wait_until_ms_ = now_ms_ + value;
      return;
    }
    // An entry that cannot be started is skipped, and the loop goes on with the next slot.
    if (!pause && StartEntry(parameters, static_cast<int>(value))) return;
  }
}

void EditionDriveOperation::ShowLive(Parameters& parameters) const {
  // A wait counts as arrived, so the in-target bit stays on during pauses.
  const bool travelling = motion_ == mHoming || motion_ == mMove || motion_ == mJog;
  uint32_t status = Get(parameters, kStatusWord) & ~(kHomed | kInTarget);
  if (homed_) status |= kHomed;
  if (!travelling) status |= kInTarget;
  Set(parameters, kStatusWord, status);
  // The state sits in the high byte, so enabled is written as 0800h. A jog shows as enabled, since
  // only an entry's move gives the going-to-position state.
  const uint32_t state = !enabled_               ? kDisabled
                         : motion_ == mHoming    ? kHoming
                         : motion_ == mMove      ? kGoingToPosition
                                                 : kEnabled;
  Set(parameters, kStateWord, state << 8);
  const int64_t position = std::llround(position_);
  Set(parameters, kActualPosition, position);
  Set(parameters, kDemandPosition, position);
  Set(parameters, kTargetPosition, target_);
  Set(parameters, kActualCommand, command_);
  Set(parameters, kCycleTime, cycle_time_ms_);
}

}  // namespace tav::sim
