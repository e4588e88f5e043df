/*
 * Turns settings into request bytes: a sub-code, an index or bit for triggers and channels, then
 * fields with the least significant byte first. Numbers go through Field, which checks the range
 * before converting, so a setting that does not fit throws with its name; Byte checks nothing.
 * Variables go out by address when user-defined and by UPID otherwise.
 */
#include "scope/service/scope_requests.h"

#include "comm/server/protocol_values.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "scope/settings/channel_settings.h"
#include "scope/settings/device_numbers.h"
#include "scope/settings/trigger_settings.h"
#include "scope/settings/var_type_code.h"

namespace tav {

namespace {

constexpr uint8_t kScopeFamily3 = 0x30;
// The limit also keeps the channel's enable byte within 8 bits: size 6 has the code 0x40, giving
// 0xC0, while 7 would overflow it.
constexpr int32_t kMaxVarSize = 6;

// The value, which must lie in low..high.
int64_t Checked(const std::string& what, int64_t value, int64_t low, int64_t high) {
  if (value < low || value > high) {
    throw Exception(Format("%s %lld is out of the drive's range (%lld to %lld)", what,
                           static_cast<long long>(value), static_cast<long long>(low),
                           static_cast<long long>(high)));
  }
  return value;
}

// The value as count bytes, least significant first, once it lies in low..high.
std::string Field(const std::string& what, int64_t value, int64_t low, int64_t high,
                  int32_t count) {
  return Int64ToBytesLE(count, Checked(what, value, low, high));
}

std::string Byte(uint8_t value) { return std::string(1, static_cast<char>(value)); }

// The range of count bytes, signed or not.
int64_t Low(int32_t count, bool is_signed) {
  // Two bytes reach from -32768 to 32767 signed and from 0 to 65535 unsigned. The 64-bit one is
  // needed because 6 bytes shift it by up to 48.
  return is_signed ? -(int64_t{1} << (count * 8 - 1)) : 0;
}
int64_t High(int32_t count, bool is_signed) {
  return is_signed ? (int64_t{1} << (count * 8 - 1)) - 1 : (int64_t{1} << (count * 8)) - 1;
}

bool IsSignedType(int32_t var_type) {
  return var_type == vtSInt16 || var_type == vtSInt32 || var_type == vtSInt48 ||
         var_type == vtSInt8 || var_type == vtFloatIEEE754;
}

int32_t CheckedVarSize(const TScopeVariable& variable) {
  return static_cast<int32_t>(
      Checked("The size of '" + variable.VarName + "'", variable.VarSize, 1, kMaxVarSize));
}

std::string Address(const TScopeVariable& variable, int32_t address_bytes) {
  // With 3 address bytes an address above 0xFFFFFF is refused.
  return Field("The address of '" + variable.VarName + "'", variable.VarRamAddr, 0,
               High(address_bytes, false), address_bytes);
}

std::string UPID(const TScopeVariable& variable) {
  return Field("The UPID of '" + variable.VarName + "'", variable.VarUPID, 0, 0xFFFF, 2);
}

}  // namespace

int32_t AddressBytesOf(uint16_t scope_version) {
  // The high nibble is the family: 0x31 gives 4 bytes, 0x21 gives 3.
  return (scope_version & 0xF0) == kScopeFamily3 ? 4 : 3;
}

std::string TimingRequest(int64_t divider, int64_t delay) {
  return Byte(0x02) + Field("The divider", divider, 1, 0xFFFF, 2) +
         Field("The delay in samples", delay, -0x8000, 0x7FFF, 2);
}

std::string SampleCountRequest(int64_t samples) {
  return Byte(0x03) + Field("The number of samples", samples, 1, 0xFFFF, 2);
}

std::string TriggerModeRequest(int32_t trig_cond) {
  return Byte(0x01) + Byte(TriggerModeByte(trig_cond));
}

std::string TriggerRequest(const TTriggerSettings& trigger, int32_t index, int32_t address_bytes) {
  const std::string number = Byte(static_cast<uint8_t>(index));
  // An unused trigger is written as off, not left out. Its event byte is 0, without the 0x80 bit
  // of an active one, and two zeros fill the place of the UPID, even for a user-defined variable.
  if (!trigger.TriggerOn || !trigger.HasVariable()) {
    return Byte(0x81) + number + std::string(3, '\0');
  }
  // The event is held to 7 bits because the top bit marks the trigger as on: event 3 becomes 0x83.
  const std::string event =
      Byte(static_cast<uint8_t>(Checked("The trigger event", trigger.TrigEvent, 0, 0x7F) | 0x80));
  // The type that counts as a single bit differs: BOOL16 for a user-defined variable, BOOL for a
  // device variable.
  const bool bit_type =
      trigger.IsUserDefined() ? trigger.VarType == vtBool16 : trigger.VarType == vtBool;
  std::string level;
  // Bit types carry no level, so neither their size nor their scale is checked here.
  if (!bit_type) {
    const int32_t size = CheckedVarSize(trigger);
    const bool is_signed = IsSignedType(trigger.VarType);
    level = Field("The level of the trigger on '" + trigger.VarName + "' in raw units",
                  RawLevelOf(trigger), Low(size, is_signed), High(size, is_signed), size);
  }
  if (!trigger.IsUserDefined()) return Byte(0x81) + number + event + UPID(trigger) + level;
  if (bit_type) {
    return Byte(0x80) + number + event + Byte(0x01) + Address(trigger, address_bytes) +
           Field("The bit of '" + trigger.VarName + "'", trigger.BitValue, 0, 0xFF, 1);
  }
  // The size code precedes the address and gives the length of the level at the end: a 2-byte
  // variable has code 0x04 and two level bytes.
  return Byte(0x80) + number + event + Byte(SizeCodeOf(CheckedVarSize(trigger))) +
         Address(trigger, address_bytes) + level;
}

bool IsChannelRecorded(const TChannelSettings& channel) {
  return channel.ChannelOn && channel.HasVariable();
}

std::string ChannelEnableRequest(const TChannelSettings& channel, int32_t index) {
  // This request names the channel by a bit, the source request by its number: channel 2 is 0x04
  // here and 2 there. The index must stay below 8 to fit the mask.
  const std::string mask = Byte(static_cast<uint8_t>(1u << index));
  if (!IsChannelRecorded(channel)) return Byte(0x40) + mask + Byte(0);
  // The 0x80 bit switches the channel on: a 2-byte variable gives 0x84.
  return Byte(0x40) + mask + Byte(static_cast<uint8_t>(0x80 + SizeCodeOf(CheckedVarSize(channel))));
}

std::string ChannelSourceRequest(const TChannelSettings& channel, int32_t index,
                                 int32_t address_bytes) {
  const std::string number = Byte(static_cast<uint8_t>(index));
  if (channel.IsUserDefined())
    return Byte(0x41) + number + Address(channel, address_bytes) + Byte(0);
  return Byte(0x42) + number + UPID(channel);
}

}  // namespace tav
