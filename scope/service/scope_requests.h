#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TChannelSettings;
class TTriggerSettings;

// The request bytes of the oscilloscope's read (132), write (133) and control (134) commands,
// after the command code. A value that does not fit its field on the wire raises an error that
// names it, so that nothing cut short reaches the drive.

// Read sub-codes.
enum TScopeRead : uint8_t {
  srTrigMode = 0x01,
  srTiming = 0x02,
  srSamples = 0x03,
  srStatus = 0x20,
  srDescription = 0x21,
  srVersion = 0x22,
  srRingStart = 0x23,
  srTriggerPosition = 0x24,
  srValidCount = 0x25,
  srTimeBase = 0x26,
  srSources = 0x42,
  srBufferAddress = 0x60,
  srTriggers = 0x81,
};

// Control sub-codes.
enum TScopeControl : uint8_t { scStart = 0x00, scPrepare = 0x01, scStop = 0x03 };

// Bits of the drive's oscilloscope status word.
enum TScopeStatusBit : uint16_t {
  sbDataReady = 0x01,
  sbRunning = 0x02,
  sbSampling = 0x04,
  sbDataHeld = 0x08,
};

// The UPID that marks a channel or trigger without source.
constexpr uint16_t kNoSource = 0xFFFF;

// Bytes of a buffer address for a family of oscilloscope versions: 3 for families 1 and 2, 4
// for family 3.
int32_t AddressBytesOf(uint16_t scope_version);

// Write 02: the divider and the signed delay in samples.
std::string TimingRequest(int64_t divider, int64_t delay);
// Write 03: the number of samples.
std::string SampleCountRequest(int64_t samples);
// Write 01: the trigger mode byte of the condition.
std::string TriggerModeRequest(int32_t trig_cond);
// Write 81 or 80 of trigger index (0 A, 1 B): off unless it is on and has a variable; a
// user-defined variable by its address, a device variable by its UPID; a BOOL16 variable with
// its bit, a BOOL one bare, others with the raw level in VarSize bytes.
std::string TriggerRequest(const TTriggerSettings& trigger, int32_t index, int32_t address_bytes);
// Whether a channel is recorded: on and with a variable.
bool IsChannelRecorded(const TChannelSettings& channel);
// Write 40 of channel index: on with the size code of its variable, else off.
std::string ChannelEnableRequest(const TChannelSettings& channel, int32_t index);
// Write 41 (address of a user-defined variable) or 42 (UPID) of channel index.
std::string ChannelSourceRequest(const TChannelSettings& channel, int32_t index,
                                 int32_t address_bytes);

}  // namespace tav
