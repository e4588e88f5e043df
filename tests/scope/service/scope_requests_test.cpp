/*
 * Compares the requests that set up triggers, channels, timing and sample count with their exact
 * bytes, and checks the errors raised when a number lies outside its field. Each test fills a
 * settings object or passes plain numbers, hands them to a request function with the index and,
 * where an address may go out, its width of 3 or 4 bytes, and reads the result as hex text. No
 * drive is involved, so the expected strings alone fix the wire format.
 */
#include "scope/service/scope_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scope/settings/channel_settings.h"
#include "scope/settings/trigger_settings.h"
#include "scope/settings/var_type_code.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// Both the identifier 0x1236 and the RAM address 0x012345 are set, so the bytes reveal which one
// was used: 36 12 for a device variable, 45 23 01 for a user-defined one. At a scale of 1.0 the
// level is its own raw value.
TTriggerSettings Trigger(int32_t type, int32_t size, double level, bool user_defined = false) {
  TTriggerSettings trigger;
  trigger.TriggerOn = true;
  trigger.VarName = "9003";
  trigger.VarType = type;
  trigger.VarSize = size;
  trigger.VarScale = 1.0;
  trigger.Level = level;
  trigger.TrigEvent = 0x10;
  trigger.VarUPID = 0x1236;
  trigger.VarRamAddr = 0x012345;
  trigger.BitValue = 3;
  trigger.VarKind = user_defined ? 1 : 0;
  return trigger;
}

// Numbers go out low byte first, so level -2 of a 4-byte type ends in FE FF FF FF. Event 0x10 is
// sent as 90, but as 00 when the trigger is off or names no variable. A device BOOL carries no
// level, and a user BOOL16 ends with its bit number 3.
TEST(ScopeRequestsTest, ATriggerIsWrittenByHowItsVariableIsAddressed) {
  TTriggerSettings off = Trigger(vtSInt32, 4, 0);
  off.TriggerOn = false;
  TTriggerSettings without_variable = Trigger(vtSInt32, 4, 0);
  without_variable.VarName.clear();
  const struct {
    const char* name;
    TTriggerSettings trigger;
    int32_t address_bytes;
    const char* bytes;
  } cases[] = {
      {"off", off, 3, "81 01 00 00 00"},
      {"on without variable", without_variable, 3, "81 01 00 00 00"},
      {"device SINT32", Trigger(vtSInt32, 4, -2), 3, "81 01 90 36 12 FE FF FF FF"},
      {"device UINT16", Trigger(vtUInt16, 2, 65535), 3, "81 01 90 36 12 FF FF"},
      {"device BOOL", Trigger(vtBool, 2, 1), 3, "81 01 90 36 12"},
      {"user BOOL16", Trigger(vtBool16, 2, 1, true), 3, "80 01 90 01 45 23 01 03"},
      {"user SINT8, 4-byte address", Trigger(vtSInt8, 1, -1, true), 4,
       "80 01 90 02 45 23 01 00 FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::Hex(TriggerRequest(c.trigger, 1, c.address_bytes)), c.bytes) << c.name;
  }
}

// Enabling addresses the channel by a bit, 01 for channel 0 and 08 for channel 3, while the source
// request carries the plain index. Size 2 becomes code 4 plus 0x80, hence 84; without a variable
// name that byte is 00 even though ChannelOn is still set.
TEST(ScopeRequestsTest, AChannelIsEnabledWithItsSizeAndNamesItsSource) {
  TChannelSettings channel;
  channel.ChannelOn = true;
  channel.VarName = "9001";
  channel.VarSize = 2;
  channel.VarUPID = 0x1234;
  EXPECT_EQ(test::Hex(ChannelEnableRequest(channel, 0)), "40 01 84");
  EXPECT_EQ(test::Hex(ChannelSourceRequest(channel, 0, 3)), "42 00 34 12");
  channel.VarKind = 1;
  channel.VarRamAddr = 0x2000;
  EXPECT_EQ(test::Hex(ChannelSourceRequest(channel, 2, 4)), "41 02 00 20 00 00 00");
  channel.VarName.clear();
  EXPECT_EQ(test::Hex(ChannelEnableRequest(channel, 3)), "40 08 00");
}

// Nothing that does not fit its field on the wire goes out: the error names it.
TEST(ScopeRequestsTest, AValueThatDoesNotFitItsFieldRaises) {
  TChannelSettings far;
  far.ChannelOn = true;
  far.VarName = "far";
  far.VarKind = 1;
  far.VarSize = 2;
  far.VarRamAddr = 0x01000000;
  const struct {
    const char* message;
    std::function<void()> request;
  } cases[] = {
      {"The divider 65536 is out of the drive's range (1 to 65535)",
       [] { TimingRequest(65536, 0); }},
      {"The delay in samples -32769 is out of the drive's range (-32768 to 32767)",
       [] { TimingRequest(1, -32769); }},
      {"The number of samples 70000 is out of the drive's range (1 to 65535)",
       [] { SampleCountRequest(70000); }},
      {"The level of the trigger on '9003' in raw units 65536 is out of the drive's range (0 to "
       "65535)",
       [] { TriggerRequest(Trigger(vtUInt16, 2, 65536), 0, 3); }},
      {"The level of the trigger on '9003' in raw units -129 is out of the drive's range (-128 to "
       "127)",
       [] { TriggerRequest(Trigger(vtSInt8, 1, -129), 0, 3); }},
      {"The address of 'far' 16777216 is out of the drive's range (0 to 16777215)",
       [&far] { ChannelSourceRequest(far, 0, 3); }},
      {"The size of 'far' 9 is out of the drive's range (1 to 6)",
       [&far] {
         // The capture is by reference, so size 9 outlasts this case; the source request after the
         // loop still succeeds because it does not check the size.
         far.VarSize = 9;
         ChannelEnableRequest(far, 0);
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(test::MessageOf(c.request), c.message);
  EXPECT_EQ(test::Hex(ChannelSourceRequest(far, 0, 4)), "41 00 00 00 00 01 00");
}

}  // namespace
}  // namespace tav
