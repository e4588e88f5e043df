/*
 * Plays a drive's operation over the variables of a DriveMemory, which calls Update through a
 * hook. Update first lets timed motion catch up with the clock, then works out the control word,
 * main state, status bits and IO words, and passes a written header to RunCommand. That finds the
 * target with TargetOf and starts the move with StartMove; Travel carries a timed move on from
 * access to access, as no thread runs here. Update holds lock_ throughout, so the private helpers
 * need it held and must not take it.
 */
#include "tests/sim/drive_operation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "tests/sim/drive_memory.h"

namespace tav::sim {

namespace {

constexpr uint16_t kControlWord = 6000;
constexpr uint16_t kOverrideMask = 6001;
constexpr uint16_t kOverrideValue = 6004;
constexpr uint16_t kStateWord = 6006;
constexpr uint16_t kActualPosition = 6007;
constexpr uint16_t kDemandPosition = 6008;
constexpr uint16_t kErrorSource = 6011;
constexpr uint16_t kErrorCode = 6012;
constexpr uint16_t kInterfaceWord = 6020;
constexpr uint16_t kHeader = 6048;
constexpr uint16_t kLastHeader = 6049;
constexpr uint16_t kFirstWord = 6050;
constexpr int kWords = 8;
constexpr uint16_t kParameterBytes = 6100;
constexpr uint16_t kStatusWord = 6005;
constexpr uint16_t kActualSpeed = 6009;
constexpr uint16_t kMotorCurrent = 6010;
constexpr uint16_t kHours = 6080;
constexpr uint16_t kMilliseconds = 6081;
constexpr uint16_t kLowerLimit = 6411;
constexpr uint16_t kUpperLimit = 6412;
constexpr uint8_t kMove = 0x01;
constexpr uint8_t kHome = 0x02;
constexpr uint16_t kOperationEnabled = 1 << 0;
constexpr uint16_t kError = 1 << 3;
constexpr uint16_t kInTarget = 1 << 10;
constexpr uint16_t kTravelling = 1 << 13;
constexpr int64_t kMillisecondsPerHour = 3600000;

// Little-endian value of at most the first four bytes, zero-extended, so B4 D0 gives 0xD0B4 =
// 53428. A variable the map lacks reads 0, which callers cannot tell from a stored 0.
uint32_t Get(const std::map<uint16_t, std::string>& parameters, uint16_t upid) {
  const auto found = parameters.find(upid);
  if (found == parameters.end()) return 0;
  uint32_t value = 0;
  for (size_t i = std::min<size_t>(found->second.size(), 4); i-- > 0;) {
    value = (value << 8) | static_cast<uint8_t>(found->second[i]);
  }
  return value;
}

int64_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// Keeps the width of a variable the drive has; nothing for one it has not.
void Set(std::map<uint16_t, std::string>& parameters, uint16_t upid, uint32_t value) {
  const auto found = parameters.find(upid);
  if (found == parameters.end()) return;
  // The low byte goes first and the length stays: a two-byte variable keeps the low 16 bits of the
  // value, and bytes past the fourth become 0.
  for (char& byte : found->second) {
    byte = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
}

}  // namespace

void DriveOperation::SetUpWords(DriveMemory& memory) {
  memory.SetParameter(6080, std::string("\x0C\x00", 2));
  memory.SetParameter(6081, std::string("\xB4\xD0\x02\x00", 4));  // 184500
  // Set keeps the widths given here, so two bytes do for flags and currents, while positions and
  // headers below need four.
  const auto word = [&memory](uint16_t upid, uint16_t value) {
    memory.SetParameter(upid, std::string{static_cast<char>(value & 0xFF),
                                          static_cast<char>(value >> 8)});
  };
  const auto long_word = [&memory](uint16_t upid, uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    memory.SetParameter(upid, bytes);
  };
  word(177, 3);
  word(178, 5);
  word(1377, 2);
  word(1584, 0);
  for (uint16_t bit = 0; bit < 16; ++bit) {
    word(5100 + bit, 0);
    word(5120 + bit, bit == 0 ? 1 : 0);
  }
  word(5200, 0);
  long_word(5205, 10);
  long_word(5206, 100);
  long_word(5207, 1000);
  for (uint16_t pin = 0; pin < 10; ++pin) {
    word(4150 + pin, pin == 4 ? 0x13 : 0);  // X4.7 drives bit 3
    word(4171 + pin, pin == 4 ? 1 : 0);
  }
  for (uint16_t upid : {6000, 6001, 6004, 6006, 6010, 6011, 6012, 6013, 6020, 6058, 6061, 6062,
                        6063, 6064, 6065, 6066, 6067, 6068}) {
    word(upid, 0);
  }
  // Bit 11 outlasts the later accesses because Update replaces only bits 0 and 3 of this word and
  // Travel only bits 10 and 13.
  word(6005, 0x0800);  // homed
  word(6014, 240);
  word(6015, 480);
  for (uint16_t upid : {6007, 6008, 6048, 6049, 6050, 6051, 6052, 6053, 6054, 6055, 6056, 6057}) {
    long_word(upid, 0);
  }
  memory.SetParameter(6100, std::string(32, '\0'));
  for (uint16_t upid : {7510, 7511, 7512, 7513, 7514, 7517, 7521, 7530, 7533, 7537, 7541, 7550,
                        7552}) {
    word(upid, 0);
  }
}

// The hook keeps a pointer to this object until the destructor takes it out, so the memory must
// outlive the operation.
DriveOperation::DriveOperation(DriveMemory& memory) : memory_(memory) {
  memory_.SetParameterHook([this](Parameters& parameters, uint16_t upid, bool written) {
    Update(parameters, upid, written);
  });
}

DriveOperation::~DriveOperation() { memory_.SetParameterHook(nullptr); }

void DriveOperation::SetControlSource(uint16_t word) {
  std::lock_guard guard(lock_);
  source_ = word;
}

void DriveOperation::InjectFault(uint16_t source, uint16_t code) {
  std::lock_guard guard(lock_);
  fault_ = true;
  fault_pending_ = true;
  fault_source_ = source;
  fault_code_ = code;
}

void DriveOperation::SetClock(Clock clock, double speed_scale, int16_t running_current) {
  const auto value = [this](uint16_t upid) {
    const std::string bytes = memory_.Parameter(upid);
    uint32_t result = 0;
    for (size_t i = std::min<size_t>(bytes.size(), 4); i-- > 0;) {
      result = result << 8 | static_cast<uint8_t>(bytes[i]);
    }
    return result;
  };
  // Read before lock_ is taken: the hook ends in Update, which locks the same non-recursive mutex,
  // so a read that ran it under the lock would deadlock.
  const int64_t drive_clock = value(kHours) * kMillisecondsPerHour + value(kMilliseconds);
  const double position = static_cast<double>(Signed(value(kDemandPosition)));
  std::lock_guard guard(lock_);
  clock_ = std::move(clock);
  speed_scale_ = speed_scale;
  running_current_ = running_current;
  last_ms_ = clock_start_ms_ = clock_();
  clock_base_ms_ = drive_clock;
  position_ = position;
  target_ = static_cast<int64_t>(position);
  speed_ = 0;
}

void DriveOperation::Update(Parameters& parameters, uint16_t upid, bool written) {
  std::lock_guard guard(lock_);
  // Comes first so that a command in this same access starts from where the slider is by now, not
  // from where the last access left it.
  if (clock_) Travel(parameters);
  const uint32_t mask = Get(parameters, kOverrideMask);
  // Bits set in the mask come from the override value, the others from source_: source 0x0001,
  // mask 0x0080 and value 0x0080 give 0x0081.
  const uint32_t control = (source_ & ~mask) | (Get(parameters, kOverrideValue) & mask);
  Set(parameters, kControlWord, control);
  const bool bit7 = (control & 0x80) != 0;
  // Needs a rising edge. last_bit7_ is kept up without a fault as well, so a bit 7 already high
  // before the fault does not clear it; it has to fall and rise again.
  if (bit7 && !last_bit7_ && fault_) {
    fault_ = false;
    fault_source_ = 0;
    fault_code_ = 0;
    fault_pending_ = true;
  }
  last_bit7_ = bit7;
  if (fault_pending_) {
    Set(parameters, kErrorSource, fault_source_);
    Set(parameters, kErrorCode, fault_code_);
    fault_pending_ = false;
  }
  // A fault outranks control bit 0. The state stands in the high byte, so enabled operation makes
  // 6006 0x0800.
  const uint32_t main_state = fault_ ? 4 : (control & 1) ? 8 : 2;
  Set(parameters, kStateWord, main_state << 8);
  const uint32_t status = Get(parameters, kStatusWord) & ~(kOperationEnabled | kError);
  Set(parameters, kStatusWord,
      status | (main_state == 8 ? kOperationEnabled : 0) | (main_state == 4 ? kError : 0));
  // Has to follow the state word, since RunCommand reads the state back from 6006 and would
  // otherwise judge by the last access.
  if (written && upid == kHeader) RunCommand(parameters);
  // Forced lines read their force value; the drive's own lines read 0.
  const uint32_t inputs = Get(parameters, 6063) & Get(parameters, 6062);
  const uint32_t outputs = Get(parameters, 6066) & Get(parameters, 6065);
  Set(parameters, 6061, inputs);
  Set(parameters, 6064, outputs);
  Set(parameters, 6068, inputs | outputs);
}

void DriveOperation::RunCommand(Parameters& parameters) {
  const uint32_t header = Get(parameters, kHeader);
  const bool from_pc = (Get(parameters, kInterfaceWord) & 0x10) != 0;
  const bool operating = (Get(parameters, kStateWord) >> 8) == 8;
  // The low four bits are the command count. With 6049 at 0 a first header 0x0100 is passed over,
  // 0x0101 runs, and writing 0x0101 again does nothing until the count changes.
  if (!operating || !from_pc || (header & 0x0F) == (Get(parameters, kLastHeader) & 0x0F)) return;
  Set(parameters, kLastHeader, header);
  std::string bytes = parameters.count(kParameterBytes) ? parameters[kParameterBytes] : "";
  // Pads or cuts to 32 bytes, so the substr calls below stay within the string however short 6100
  // is.
  bytes.resize(4 * kWords, '\0');
  for (int i = 0; i < kWords; ++i) {
    Set(parameters, static_cast<uint16_t>(kFirstWord + i),
        Get({{0, bytes.substr(4 * static_cast<size_t>(i), 4)}}, 0));
  }
  // Format 7 headers are 16 bits wide, format 8 headers 32.
  const bool format8 = header > 0xFFFF;
  // 0x0125 is format 7 with master 1, sub 2 and count 5; 0x01020005 is the same command in format
  // 8. The casts drop the bits above each byte.
  const auto master = static_cast<uint8_t>(format8 ? header >> 24 : header >> 8);
  const auto sub = static_cast<uint8_t>(format8 ? header >> 16 : (header >> 4) & 0x0F);
  const std::optional<int64_t> target = TargetOf(master, sub, parameters);
  if (!target) return;
  StartMove(parameters, *target, Get(parameters, master == kHome ? kFirstWord : kFirstWord + 1));
}

std::optional<int64_t> DriveOperation::TargetOf(uint8_t master, uint8_t sub,
                                                const Parameters& parameters) const {
  const int64_t demand = Signed(Get(parameters, kDemandPosition));
  const int64_t first = Signed(Get(parameters, kFirstWord));
  if (master == kHome) return sub == 0 ? std::optional<int64_t>(0) : std::nullopt;
  if (master != kMove) return std::nullopt;
  const auto limit = [&parameters](uint16_t upid, int64_t beyond) {
    return parameters.count(upid) ? Signed(Get(parameters, upid)) : beyond;
  };
  switch (sub) {
    case 0:
      return first;
    case 1:
      return demand + first;
    case 2:
      return Signed(Get(parameters, static_cast<uint16_t>(first & 0xFFFF)));
    case 3:
      return limit(kUpperLimit, std::numeric_limits<int32_t>::max());
    case 4:
      return limit(kLowerLimit, std::numeric_limits<int32_t>::min());
    case 7:
      return clock_ ? std::llround(position_) : demand;
    default:
      return std::nullopt;
  }
}

void DriveOperation::StartMove(Parameters& parameters, int64_t target, uint32_t speed) {
  // A relative move is summed in 64 bits and may leave the 32-bit range: 2147483000 plus 1000 is
  // held at 2147483647 instead of wrapping negative.
  target = std::clamp<int64_t>(target, std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max());
  if (!clock_ || speed == 0 || speed_scale_ <= 0) {
    Set(parameters, kActualPosition, static_cast<uint32_t>(target));
    Set(parameters, kDemandPosition, static_cast<uint32_t>(target));
    return;
  }
  target_ = target;
  speed_word_ = speed;
  // Speed word 100 at scale 50 is 5000 units per second, hence 5 per millisecond. speed_word_
  // keeps the raw word for 6009.
  speed_ = speed * speed_scale_ / 1000;
  Travel(parameters);
}

void DriveOperation::Travel(Parameters& parameters) {
  const int64_t now = clock_();
  const auto elapsed = static_cast<double>(std::max<int64_t>(now - last_ms_, 0));
  last_ms_ = now;
  // Worked out from the start, not added up: from 12 h 184500 ms, 3415500 ms later is 13 h 0 ms.
  const int64_t drive_clock = clock_base_ms_ + now - clock_start_ms_;
  Set(parameters, kHours, static_cast<uint32_t>(drive_clock / kMillisecondsPerHour));
  Set(parameters, kMilliseconds, static_cast<uint32_t>(drive_clock % kMillisecondsPerHour));
  const double distance = static_cast<double>(target_) - position_;
  const double direction = distance < 0 ? -1 : 1;
  // Arrives when the step would reach or pass the target: at 5 units per millisecond with 12 left,
  // 2 ms leave 2, and 3 ms land exactly on it without overshoot.
  if (speed_ > 0 && std::abs(distance) <= speed_ * elapsed) {
    position_ = static_cast<double>(target_);
    speed_ = 0;
  } else if (speed_ > 0) {
    position_ += direction * speed_ * elapsed;
  }
  const bool travelling = speed_ > 0;
  const auto position = static_cast<uint32_t>(std::llround(position_));
  Set(parameters, kActualPosition, position);
  Set(parameters, kDemandPosition, position);
  Set(parameters, kActualSpeed,
      travelling ? static_cast<uint32_t>(static_cast<int64_t>(direction) * speed_word_) : 0);
  Set(parameters, kMotorCurrent,
      travelling ? static_cast<uint32_t>(static_cast<int32_t>(direction) * running_current_) : 0);
  const uint32_t status = Get(parameters, kStatusWord) & ~(kInTarget | kTravelling);
  Set(parameters, kStatusWord, status | (travelling ? kTravelling : kInTarget));
}

}  // namespace tav::sim
