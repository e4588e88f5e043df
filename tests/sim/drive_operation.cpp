#include "tests/sim/drive_operation.h"

#include <algorithm>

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

uint32_t Get(const std::map<uint16_t, std::string>& parameters, uint16_t upid) {
  const auto found = parameters.find(upid);
  if (found == parameters.end()) return 0;
  uint32_t value = 0;
  for (size_t i = std::min<size_t>(found->second.size(), 4); i-- > 0;) {
    value = (value << 8) | static_cast<uint8_t>(found->second[i]);
  }
  return value;
}

// Keeps the width of a variable the drive has; nothing for one it has not.
void Set(std::map<uint16_t, std::string>& parameters, uint16_t upid, uint32_t value) {
  const auto found = parameters.find(upid);
  if (found == parameters.end()) return;
  for (char& byte : found->second) {
    byte = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
}

}  // namespace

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

void DriveOperation::Update(Parameters& parameters, uint16_t upid, bool written) {
  std::lock_guard guard(lock_);
  const uint32_t mask = Get(parameters, kOverrideMask);
  const uint32_t control = (source_ & ~mask) | (Get(parameters, kOverrideValue) & mask);
  Set(parameters, kControlWord, control);
  const bool bit7 = (control & 0x80) != 0;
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
  const uint32_t main_state = fault_ ? 4 : (control & 1) ? 8 : 2;
  Set(parameters, kStateWord, main_state << 8);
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
  if (!operating || !from_pc || (header & 0x0F) == (Get(parameters, kLastHeader) & 0x0F)) return;
  Set(parameters, kLastHeader, header);
  std::string bytes = parameters.count(kParameterBytes) ? parameters[kParameterBytes] : "";
  bytes.resize(4 * kWords, '\0');
  for (int i = 0; i < kWords; ++i) {
    Set(parameters, static_cast<uint16_t>(kFirstWord + i),
        Get({{0, bytes.substr(4 * static_cast<size_t>(i), 4)}}, 0));
  }
  const bool format7_move = header <= 0xFFFF && (header >> 4) == 0x011;
  const bool format8_move = (header >> 16) == 0x0101;
  if (format7_move || format8_move) {
    const auto step = static_cast<int32_t>(Get(parameters, kFirstWord));
    Set(parameters, kActualPosition, Get(parameters, kActualPosition) + static_cast<uint32_t>(step));
    Set(parameters, kDemandPosition, Get(parameters, kDemandPosition) + static_cast<uint32_t>(step));
  }
}

}  // namespace tav::sim
