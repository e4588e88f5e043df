/*
 * Runs scripts on a VeskInterface object and compares the telegrams at the simulated drive and the
 * operand stack with expected text. A table of cases covers the commands that reach the drive: log
 * in, fill RAM, run the body, then take the requests. The separate tests cover what a table row
 * cannot show, namely a silent drive, two scripts sharing an object, refused values and a device
 * that is gone. Those that need a request to be pending use Start and pump the scheduler
 * themselves before they go on.
 */
#include "scripting/vesk/vesk_interface_script_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/interpreter/sl_context.h"
#include "tests/support/pump.h"
#include "tests/scripting/vesk/vesk_script_fixture.h"

namespace tav {
namespace {

using Requests = std::vector<std::string>;

class VeskInterfaceScriptObjectTest : public test::VeskScriptFixture {
 protected:
  // A script on the object "v" of the device "BOX1".
  static std::string OnBox(const std::string& body) {
    return "[B /v 'BOX1' VeskInterface def " + body + " ]";
  }
};

// A command on a drive of the layout, whose RAM at 1000h holds the word 1234h, or 80000000h
// less 32768 with 4-byte words.
struct CommandCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  sim::DriveLayout layout;
  const char* body;
  // The requests in sending order, as hex bytes with blanks between; the comparison is exact, so
  // an extra telegram fails the case.
  Requests sent;
  const char* result;
};

sim::DriveLayout Words4() {
  sim::DriveLayout layout;
  layout.word_size = 4;
  layout.units_per_word = 4;
  return layout;
}

// With version 41h the drive answers the instance name and block requests in the table below,
// while WriteFlash is refused for it.
sim::DriveLayout Generation4() {
  sim::DriveLayout layout;
  layout.version = 0x41;
  return layout;
}

class VeskInterfaceCommandTest : public VeskInterfaceScriptObjectTest,
                                 public testing::WithParamInterface<CommandCase> {};

TEST_P(VeskInterfaceCommandTest, SendsItsTelegramAndLeavesItsOutcome) {
  const CommandCase& c = GetParam();
  LoginTo(c.layout);
  // The explicit lengths matter: the 4-byte text starts with a NUL and would otherwise be empty.
  // Read low byte first it is FFFF8000h, which is -32768 as a signed number; the 2-byte text is
  // 1234h = 4660.
  line_.drive.Memory().SetRam(0x1000, c.layout.word_size == 4
                                          ? std::string("\x00\x80\xFF\xFF", 4)
                                          : std::string("\x34\x12", 2));
  EXPECT_EQ(Run(OnBox(c.body)), c.result);
  EXPECT_EQ(Sent(), c.sent);
}

// Numbers travel low byte first: $BEEF goes out as EF BE, and the copy sends two 3-byte addresses
// followed by the 2-byte count 20 00. A written value stays on the object as the script gave it,
// so -1 is sent as FF FF and read back as -1, not 65535. The login text has 20 characters, of
// which the first 16, A to P, follow the command byte 01. The refused parameter read still sends
// its request, then leaves result 192 and an empty text.
INSTANTIATE_TEST_SUITE_P(
    Commands, VeskInterfaceCommandTest,
    testing::Values(
        CommandCase{"ReadMemory", {}, "$1000 v.ReadMemory v.GetResult v.GetData v.GetAddress",
                    {"10 00 10 00"}, "0 4660 4096"},
        CommandCase{"ReadMemorySignExtends", Words4(), "$1000 v.ReadMemory v.GetData",
                    {"10 00 10 00"}, "-32768"},
        CommandCase{"WriteMemory", {}, "$1000 $BEEF v.WriteMemory v.GetResult v.GetData",
                    {"11 00 10 00 EF BE"}, "0 48879"},
        CommandCase{"WriteMemorySigned", {}, "$1000 -1 v.WriteMemory v.GetData",
                    {"11 00 10 00 FF FF"}, "-1"},
        CommandCase{"CopyRamToFlash", {}, "$1000 $81000 $20 v.CopyRamToFlash v.GetResult",
                    {"33 00 10 00 00 10 08 20 00"}, "0"},
        CommandCase{"DeviceLoginSendsSixteenCharacters", {},
                    "'ABCDEFGHIJKLMNOPQRST' v.DeviceLogin v.GetResult",
                    {"01 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"}, "0"},
        CommandCase{"GetBlockUPIDKeepsTheText", Generation4(),
                    "3 v.GetInstanceTreeName v.GetDataStr '@15@00' v.GetBlockUPID v.GetDataStr",
                    {"88 10 03", "15 15 00"}, "'Instance 3' 'Instance 3'"},
        CommandCase{"RebootDevice", {}, "1 v.RebootDevice v.GetResult", {"22 01"}, "0"},
        CommandCase{"UpdateUPIDList", {}, "v.UpdateUPIDList v.GetResult", {"89 07 00"}, "0"},
        CommandCase{"SimpleCommands", {}, "v.StartProgram v.StopProgram v.ResetDevice v.GetResult",
                    {"20", "21", "22"}, "0"},
        CommandCase{"RefusedParameterRead", {},
                    "'@00@67@12' v.GetParWithUPID v.GetResult v.GetDataStr", {"88 00 67 12"},
                    "192 ''"}),
    [](const testing::TestParamInfo<CommandCase>& row) { return std::string(row.param.name); });

TEST_F(VeskInterfaceScriptObjectTest, ASilentDriveLeavesResult178AndTheScriptGoesOn) {
  LoginTo({});
  line_.drive.SetSilent(true);
  // Without the time_out argument the clock would stand still and the request would never expire.
  // A timeout raises no script error: the result is 178, the data 0, and 'on' shows that the next
  // step ran.
  EXPECT_EQ(Run(OnBox("$1000 v.ReadMemory v.GetResult v.GetData 'on'"), true), "178 0 'on'");
}

TEST_F(VeskInterfaceScriptObjectTest, TheObjectHasTheThirtyMethodsInTableOrder) {
  TVeskScriptClass vesk_class([this]() -> TScriptSystem* { return this; });
  std::vector<std::string> names;
  // The loop relies on GetMethodName returning an empty name past the end of the table, so an
  // empty name in the middle would cut the list short.
  for (int32_t i = 0; !vesk_class.GetMethodName(i).empty(); ++i)
    names.push_back(vesk_class.GetMethodName(i));
  // Comparing whole lists checks position as well as presence: a method inserted in the middle
  // fails here even if the names are otherwise right.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "GetAddress", "GetData", "GetResult", "ReadMemory", "WriteMemory",
                       "WriteFlash", "StartProgram", "StopProgram", "EraseFlash", "ResetDevice",
                       "DeviceLogin", "DeviceLogout", "ClearInstancePar", "ClearInstanceAll",
                       "SetInstanceDefPar", "CopyRamToFlash", "UpdateUPIDList", "SetParWithUPID",
                       "GetParWithUPID", "GetInstanceTreeName", "GetDataStr", "OldStartProgram",
                       "GetFirstEmptyAddr", "EraseMemory", "SetBlockUPID", "GetBlockUPID",
                       "EraseEntireFlash", "CurveSaveRamToFlash", "CTSaveRamToFlash",
                       "RebootDevice"}));
}

TEST_F(VeskInterfaceScriptObjectTest, ASecondScriptOnTheObjectIsRefusedWhileTheFirstWaits) {
  LoginTo({});
  // One object is made up front and pushed to both scripts, where "/v exch def" binds it to v. Two
  // OnBox scripts would each create their own object and not collide.
  const TRef<TSLObject> object = Made("[B 'BOX1' VeskInterface ]");
  line_.drive.SetSilent(true);
  const auto first = Start("[B /v exch def $1000 v.ReadMemory v.GetResult ]", {object.Get()});
  // Waiting for the request makes sure the first script holds the object before the second one
  // starts.
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return TakeRequests().size() == 1; }));
  const auto second = Start("[B /v exch def $2000 v.ReadMemory ]", {object.Get()});
  // Finished without time_out on purpose: moving the clock here would end the first script's wait
  // and free the object. The next line then lets that wait expire with 178.
  EXPECT_EQ(Finish(*second), "error: Runtime error: VeskInterface.ReadMemory: interface not ready");
  EXPECT_EQ(Finish(*first, true), "178");
}

TEST_F(VeskInterfaceScriptObjectTest, CommandsTheDriveLacksAndMissingDevicesAreRefused) {
  sim::DriveLayout generation4;
  generation4.version = 0x41;
  LoginTo(generation4);
  // The two errors arise at different points: WriteFlash is refused by an existing object, while
  // for BOX9 the object is never created because the device lookup fails.
  EXPECT_EQ(Run(OnBox("$1000 1 v.WriteFlash")),
            "error: Runtime error: VeskInterface.WriteFlash: not supported by this drive");
  EXPECT_EQ(Run("[B /v 'BOX9' VeskInterface def ]"),
            "error: Runtime error: TDeviceManager.GetDevice: device with name 'BOX9' not found");
  EXPECT_TRUE(Sent().empty());
}

// The bounds follow the room in the telegram: one byte takes up to 255, two bytes up to 65535 and
// a 3-byte address up to 16777215. WriteMemory also takes negative words, hence -32768..65535.
TEST_F(VeskInterfaceScriptObjectTest, ValuesATelegramCannotCarryRaiseAndSendNothing) {
  LoginTo({});
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {"256 v.ClearInstancePar", "VeskInterface.ClearInstancePar: 256 is out of range 0..255"},
      {"-1 v.RebootDevice", "VeskInterface.RebootDevice: -1 is out of range 0..255"},
      {"0 0 65536 v.CopyRamToFlash",
       "VeskInterface.CopyRamToFlash: 65536 is out of range 0..65535"},
      {"$1000000 v.ReadMemory", "VeskInterface.ReadMemory: 16777216 is out of range 0..16777215"},
      {"$1000 65536 v.WriteMemory",
       "VeskInterface.WriteMemory: 65536 is out of range -32768..65535"},
      {"$1000 -32769 v.WriteMemory",
       "VeskInterface.WriteMemory: -32769 is out of range -32768..65535"},
      {"255 [B 'x' add ] repeat v.SetParWithUPID",
       "VeskInterface.SetParWithUPID: a telegram of 256 bytes is longer than 255"},
  };
  // The leading empty text is what the SetParWithUPID case appends to: 255 times 'x' plus the
  // command byte makes 256 bytes, one too many. The other cases leave it unused below their
  // operands.
  for (const auto& c : cases)
    EXPECT_EQ(Run(OnBox(std::string("'' ") + c.body)), std::string("error: Runtime error: ") + c.error)
        << c.body;
  EXPECT_TRUE(Sent().empty());
}

TEST_F(VeskInterfaceScriptObjectTest, AfterTheLogoutTheObjectRaisesAndALateAnswerContinuesNothing) {
  LoginTo({});
  line_.drive.SetSilent(true);
  const auto waiting = Start(OnBox("$1000 v.ReadMemory v.GetResult"));
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return TakeRequests().size() == 1; }));
  // The abort comes while the request is still pending, and the task object lives to the end of
  // the test, so the late timeout meets an aborted script.
  waiting->Abort();
  const TRef<TSLObject> object = Made("[B 'BOX1' VeskInterface ]");
  // The aborted script's request times out on the way.
  ASSERT_TRUE(ShutDown(manager_.GetDevice("BOX1"), true));
  manager_.DestroyDevice(manager_.GetDevice("BOX1"));
  // The reference kept in object outlives the destroyed device, so the call must end in a script
  // error instead of reaching for the device.
  EXPECT_EQ(Finish(*Start("[B /v exch def v.GetResult ]", {object.Get()})),
            "error: Runtime error: VeskInterface: device 'BOX1' has logged out");
}

}  // namespace
}  // namespace tav
