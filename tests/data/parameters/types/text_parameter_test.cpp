/*
 * Drives string and caption-directory parameters against a simulated drive and checks three
 * results together: the bytes of the request, the text the parameter then holds, and the device's
 * caption. A test adds a parameter and calls Read or Write, after UseVersion where it wants a
 * command set other than the fixture's. NewRequests gives what was sent since its last call, so a
 * skipped check would leave older requests mixed into the next one.
 */
#include "data/parameters/types/text_parameter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/patterns/parameter_service_collection.h"
#include "comm/server/protocol_values.h"
#include "data/parameters/types/cap_dir_parameter.h"
#include "data/parameters/types/string_parameter.h"
#include "device/model/model_item.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// Text parameters on the drive simulator, whose parameters 1000 (the name) and 1010 exist.
class TextParameterTest : public test::ParameterFixture {
 protected:
  TextParameterTest() {
    drive_.Memory().SetParameter(1000, "BOX");
    drive_.Memory().SetParameter(1010, "AXIS");
  }

  // The drive's connection speaks protocol version.
  void UseVersion(uint8_t version) {
    // Ownership of the new command set goes to the service. The version decides which request a
    // text uses: 0x40 gives 15h and 16h, 0x10 gives none, and the fixture's own set gives 88h and
    // 89h.
    Service().SetCommandSet(std::make_unique<TParameterServiceCollection>(connection_, version));
  }
  TStringParameter& Name(int32_t max_size = 16, int32_t upid = 1000) {
    return Add<TStringParameter>("/UPID " + std::to_string(upid) +
                                 " /Level 1 /Caption 'Name' /Permission 95 /AddrUsage 15 "
                                 "/UseVFlag '' /DefValue 'Drive' /MaxSize " +
                                 std::to_string(max_size));
  }
  TCapDirParameter& Axis(int32_t max_size = 16) {
    return Add<TCapDirParameter>(
        "/UPID 1010 /Level 1 /Caption 'Axis' /Permission 95 /AddrUsage 15 /UseVFlag '' "
        "/DefValue 'AXIS' /MaxSize " +
        std::to_string(max_size));
  }
  // A list of exactly one request, so comparing it with NewRequests also proves that nothing else
  // was sent.
  static std::vector<std::string> Bytes(const char* hex) { return {HexTextToBytes(hex)}; }
};

TEST_F(TextParameterTest, TheNameReadByTheStringCommandRenamesTheDevice) {
  UseVersion(0x40);
  drive_.Memory().SetParameter(1000, "AXIS1234");  // answered with a 0 byte after it
  TStringParameter& name = Name();
  ASSERT_TRUE(Read(name));
  // The last three bytes are the parameter number, low byte first (E8 03 is 03E8h, 1000), and the
  // max size 16 as 10h.
  EXPECT_EQ(NewRequests(), Bytes("15 00 E8 03 10"));
  EXPECT_EQ(name.GetStringValue(), "AXIS1234");
  EXPECT_EQ(name.GetValueText(usSI, "HEX").Value, "AXIS1234");
  EXPECT_EQ(device_.Caption(), "AXIS1234");
}

// A text shorter than the max size is sent with a 0 byte behind it; one that fills it has no room
// for that. AXIS has 4 characters, so it gets 00 at size 16 and none at size 4.
TEST_F(TextParameterTest, TheStringCommandWritesAZeroByteOnlyBelowMaxSize) {
  UseVersion(0x40);
  TStringParameter& name = Name();
  name.SetStringValue("AXIS");
  ASSERT_TRUE(Write(name));
  EXPECT_EQ(NewRequests(), Bytes("16 02 E8 03 41 58 49 53 00"));
  EXPECT_EQ(name.GetStringValue(), "AXIS");
  EXPECT_EQ(device_.Caption(), "AXIS");

  TStringParameter& full = Name(4, 1001);
  drive_.Memory().SetParameter(1001, "");
  full.SetValueText("AXIS", usSI, "DEC");
  ASSERT_TRUE(Write(full));
  EXPECT_EQ(NewRequests(), Bytes("16 02 E9 03 41 58 49 53"));
  EXPECT_EQ(device_.Caption(), "AXIS");  // only parameter 1000 names the drive
}

TEST_F(TextParameterTest, OlderDrivesCarryTextsByTheParameterCommands) {
  drive_.Memory().SetParameter(1000, std::string(70, 'n'));
  TStringParameter& name = Name();
  ASSERT_TRUE(Read(name));
  EXPECT_EQ(NewRequests(), Bytes("88 00 E8 03"));
  // The limit here is 64 characters and not the max size: 70 are stored, the parameter allows 16,
  // and 64 arrive.
  EXPECT_EQ(name.GetStringValue(), std::string(64, 'n'));
  name.SetStringValue("AXIS");
  ASSERT_TRUE(Write(name));
  EXPECT_EQ(NewRequests(), Bytes("89 02 E8 03 41 58 49 53"));

  // A generation without either sends nothing.
  UseVersion(0x10);
  EXPECT_FALSE(Read(name));
  EXPECT_FALSE(Write(name));
  EXPECT_TRUE(NewRequests().empty());
}

TEST_F(TextParameterTest, AFailedReadOrWriteKeepsTheText) {
  TStringParameter& other = Name(16, 1003);  // the drive knows no parameter 1003
  // True does not mean that a value arrived; the drive's refusal shows in IsValid, so a caller has
  // to look at both.
  ASSERT_TRUE(Read(other));
  EXPECT_FALSE(other.IsValid());
  other.SetStringValue("X");
  ASSERT_TRUE(Write(other));
  EXPECT_FALSE(other.IsValid());
  EXPECT_EQ(device_.Caption(), "BOX1");
}

TEST_F(TextParameterTest, AnOfflineWriteOfTheNameRenamesTheDevice) {
  TStringParameter& name = Name();
  name.SetStringValue("OFFLINE1");
  name.WriteDone(Service().Actor(), 2);
  EXPECT_EQ(name.GetStringValue(), "OFFLINE1");
  EXPECT_EQ(device_.Caption(), "OFFLINE1");
  EXPECT_TRUE(NewRequests().empty());
}

TEST_F(TextParameterTest, ATextIsCutTo64CharactersAndAppliedWhenItDiffers) {
  TStringParameter& name = Name();
  EXPECT_EQ(test::MessageOf([&] { name.GetStringValue(); }), "Parameter not valid");
  EXPECT_EQ(name.GetDefaultText(usImperial, "HEX").Value, "Drive");
  EXPECT_EQ(name.GetRawText("HEX"), "");
  name.SetDefault(usSI);
  EXPECT_EQ(name.GetStringValue(), "Drive");
  EXPECT_EQ(name.Flags(), uint32_t{pfChanged | pfValid | pfHeld});
  EXPECT_EQ(device_.Caption(), "BOX1");  // a default is no read

  // SetDefault set pfChanged, so it is cleared first; otherwise the next check could not show that
  // applying an equal text leaves it alone.
  name.ClearFlag(pfChanged);
  name.SetStringValue("Drive");
  name.ApplyValue();
  EXPECT_FALSE(name.TestFlag(pfChanged));
  name.SetStringValue("drive");  // letter case counts
  name.ApplyValue();
  EXPECT_TRUE(name.TestFlag(pfChanged));
  name.SetStringValue(std::string(80, 'x'));
  // The cut is made when the text is set, before ApplyValue: 80 characters become 64, although the
  // max size is 16.
  EXPECT_EQ(name.PendingText(), std::string(64, 'x'));
  EXPECT_TRUE(name.IsStringType());
  EXPECT_EQ(name.TypeName(), "String");
  EXPECT_EQ(name.Properties().Title, "String Parameter");
  EXPECT_EQ(name.GetTag(), 0);
}

TEST_F(TextParameterTest, ACaptionDirectoryTakesTheTextBeforeItsZeroBytes) {
  // The explicit length 8 keeps the three 0 bytes in the string; without it the text would end
  // before the first one.
  drive_.Memory().SetParameter(1010, std::string("AXIS1\0\0\0", 8));
  TCapDirParameter& axis = Axis();
  ASSERT_TRUE(Read(axis));
  EXPECT_EQ(NewRequests(), Bytes("88 00 F2 03"));
  EXPECT_EQ(axis.GetStringValue(), "AXIS1");
  EXPECT_EQ(axis.GetValueText(usMetric, "DEC").Value, "AXIS1");
  EXPECT_EQ(axis.GetRawText("HEX"), "");
  EXPECT_EQ(axis.GetRawText("DEC"), "");
  EXPECT_EQ(device_.Caption(), "BOX1");
}

TEST_F(TextParameterTest, ACaptionDirectoryUsesTheStringCommandsWithMaxSize) {
  UseVersion(0x40);
  TCapDirParameter& axis = Axis();
  ASSERT_TRUE(Read(axis));
  EXPECT_EQ(NewRequests(), Bytes("15 00 F2 03 10"));
  EXPECT_EQ(axis.GetStringValue(), "AXIS");
  axis.SetValueText("AXIS1", usSI, "SCALED");
  ASSERT_TRUE(Write(axis));
  EXPECT_EQ(NewRequests(), Bytes("16 02 F2 03 41 58 49 53 31 00"));
  axis.SetStringValue("ABCDEFGHIJKLMNOP");
  ASSERT_TRUE(Write(axis));
  // Sixteen letters fill the max size, so no 00 follows, while the five of AXIS1 above were sent
  // with one.
  EXPECT_EQ(NewRequests(), Bytes("16 02 F2 03 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"));
  EXPECT_EQ(axis.GetStringValue(), "ABCDEFGHIJKLMNOP");
}

TEST_F(TextParameterTest, ACaptionDirectoryIsAnEditableEntryWithADefault) {
  TCapDirParameter& axis = Axis();
  EXPECT_EQ(axis.ModelItem().ImageIndex(), 21);
  EXPECT_TRUE(axis.ModelItem().HasState(msEditable));
  EXPECT_EQ(axis.TypeName(), "CapDir");
  EXPECT_EQ(axis.Properties().Title, "CapDir Parameter");
  EXPECT_EQ(axis.MaxSize(), 16);
  axis.SetDefault(usSI);
  EXPECT_TRUE(axis.IsValid());
  EXPECT_EQ(axis.GetStringValue(), "AXIS");
  EXPECT_TRUE(axis.IsDirType());
}

}  // namespace
}  // namespace tav
