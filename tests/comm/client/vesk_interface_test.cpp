/*
 * Runs the operations of the Vesk interface through the real server to a simulated drive, and
 * checks the bytes the drive got and the fields the interface filled. An operation sends its
 * command and returns at once; the answer is stored and OnDone called while the main scheduler is
 * stepped, and until then further operations are refused. Which operations exist depends on the
 * connection's pattern set, built for a drive version. An operation without a pattern is refused
 * before anything is sent.
 */
#include "comm/client/vesk_interface_implementation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "comm/client/vesk_pattern_set.h"
#include "comm/server/protocol_values.h"
#include "runtime/text/format.h"
#include "tests/comm/server_vesk_connection.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/support/debug_capture.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

using test::Hex;

// A Vesk interface on a connection to "COM1" of the real server, whose drive simulator has the
// connection's layout (address width 3, word size 2, one address unit per word).
class VeskInterfaceTest : public ::testing::Test {
 protected:
  VeskInterfaceTest() {
    sim::DriveLayout layout;
    layout.units_per_word = 1;
    // The drive needs the connection's layout, or the two would read addresses and words in the
    // telegrams differently.
    line_.drive.SetLayout(layout);
    EXPECT_EQ(connection_.Open("COM1"), "OK\t0");
    interface_.OnDone = [this](TVeskInterface&) { ++done_count_; };
  }

  // Calls the operation and steps the main scheduler until it has called back; the request the
  // drive got.
  std::string Run(const std::function<void(TVeskInterface&)>& operation) {
    // Both counts are taken before the call, as the drive and the callback counter keep counting
    // through a test with many runs.
    const int done_before = done_count_;
    const size_t requests_before = line_.drive.Requests().size();
    operation(interface_);
    if (!test::PumpUntil(scheduler_.Scheduler(), [&] { return done_count_ > done_before; },
                         10000)) {
      return "(no answer)";
    }
    const std::vector<std::string> requests = line_.drive.Requests();
    // Exactly one new telegram must have reached the drive. A repeated or missing one gives a text
    // that no expected hexadecimal string can equal.
    return requests.size() == requests_before + 1 ? Hex(requests.back()) : "(not one request)";
  }

  // Messaging comes first, as the line, the connection and the interface work with messages; the
  // interface comes after the connection it refers to.
  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::DebugCapture debug_;
  test::SimulatedDriveLine line_;
  test::ServerVeskConnection connection_;
  TVeskInterfaceImplementation interface_{connection_};
  int done_count_ = 0;
};

TEST_F(VeskInterfaceTest, EachOperationSendsItsCommandAndStoresWhatItAnswers) {
  // RAM holds the low byte first, so ReadMemory gives 0x1234. CopyRamToFlash takes the same bytes
  // later.
  line_.drive.Memory().SetRam(0x200800, HexTextToBytes("34 12"));
  line_.drive.Memory().SetParameter(0x0CC0, "u1");
  // The cases share one drive and build on each other, so their order matters. EraseFlashAll wipes
  // the word that WriteFlash left at 0x3000. CopyRamToFlash fills the word at 0x5000, and with one
  // address unit per word GetFirstEmptyAddr then finds 0x5001. SetParWithUPID turns "u1" at 0x0CC0
  // into "u2" (75 32), which GetParWithUPID reads back. GetInstanceTreeName sends just the low
  // byte of 0x104, so the drive names instance 4.
  const struct {
    const char* name;
    std::function<void(TVeskInterface&)> call;
    std::string request;
    std::function<std::string(const TVeskInterface&)> stored = nullptr;
    std::string expected = "";
  } cases[] = {
      {"ReadMemory", [](TVeskInterface& i) { i.ReadMemory(0x200800); }, "10 00 08 20",
       [](const TVeskInterface& i) { return Format("%X %X", i.Address, i.Value); },
       "200800 1234"},
      {"WriteMemory", [](TVeskInterface& i) { i.WriteMemory(0x2000, 0xBEEF); },
       "11 00 20 00 EF BE",
       [](const TVeskInterface& i) { return Format("%X %X", i.Address, i.Value); },
       "2000 BEEF"},
      {"WriteFlash", [](TVeskInterface& i) { i.WriteFlash(0x3000, 0x1234); }, "12 00 30 00 34 12",
       [this](const TVeskInterface&) { return Hex(line_.drive.Memory().Flash(0x3000, 2)); },
       "34 12"},
      {"StartProgram", [](TVeskInterface& i) { i.StartProgram(); }, "20"},
      {"StopProgram", [](TVeskInterface& i) { i.StopProgram(); }, "21"},
      {"OldStartProgram", [](TVeskInterface& i) { i.OldStartProgram(0x123456); },
       "20 56 34 12"},
      {"EraseFlash", [](TVeskInterface& i) { i.EraseFlash(0x4000); }, "23 00 40 00",
       [](const TVeskInterface& i) { return Format("%X", i.Address); }, "4000"},
      {"EraseFlashAll", [](TVeskInterface& i) { i.EraseFlashAll(); }, "27",
       [this](const TVeskInterface&) { return Hex(line_.drive.Memory().Flash(0x3000, 2)); },
       "FF FF"},
      {"ResetDevice", [](TVeskInterface& i) { i.ResetDevice(); }, "22"},
      {"RebootDevice", [](TVeskInterface& i) { i.RebootDevice(3); }, "22 03"},
      {"LoginDevice", [](TVeskInterface& i) { i.LoginDevice("guest"); }, "01 67 75 65 73 74"},
      {"DeviceLogout", [](TVeskInterface& i) { i.DeviceLogout(); }, "02"},
      {"CopyRamToFlash", [](TVeskInterface& i) { i.CopyRamToFlash(0x200800, 0x5000, 2); },
       "33 00 08 20 00 50 00 02 00",
       [this](const TVeskInterface&) { return Hex(line_.drive.Memory().Flash(0x5000, 2)); },
       "34 12"},
      {"GetFirstEmptyAddr", [](TVeskInterface& i) { i.GetFirstEmptyAddr(0x5000, 0x6000); },
       "26 00 50 00 00 60 00",
       [](const TVeskInterface& i) { return Format("%X", i.Value); }, "5001"},
      {"SetParWithUPID",
       [](TVeskInterface& i) { i.SetParWithUPID(HexTextToBytes("01 C0 0C 75 32")); },
       "89 01 C0 0C 75 32"},
      {"GetParWithUPID", [](TVeskInterface& i) { i.GetParWithUPID(HexTextToBytes("00 C0 0C")); },
       "88 00 C0 0C", [](const TVeskInterface& i) { return i.AnswerText; }, "u2"},
      {"ClearInstancePar", [](TVeskInterface& i) { i.ClearInstancePar(1); }, "89 06 01"},
      {"ClearInstanceAll", [](TVeskInterface& i) { i.ClearInstanceAll(2); }, "89 09 02"},
      {"SetInstanceDefPar", [](TVeskInterface& i) { i.SetInstanceDefPar(3); }, "89 08 03"},
      {"GetInstanceTreeName", [](TVeskInterface& i) { i.GetInstanceTreeName(0x104); },
       "88 10 04", [](const TVeskInterface& i) { return i.AnswerText; }, "Instance 4"},
      {"UpdateUPIDList", [](TVeskInterface& i) { i.UpdateUPIDList(); }, "89 07 00"},
      {"EraseMemory", [](TVeskInterface& i) { i.EraseMemory(); }, "89 0A"},
      {"CurveSaveRamToFlash", [](TVeskInterface& i) { i.CurveSaveRamToFlash(); }, "90 0D"},
      {"CTSaveRamToFlash", [](TVeskInterface& i) { i.CTSaveRamToFlash(); }, "94 08"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.call), c.request);
    EXPECT_EQ(interface_.Result, 0);
    // 0 means that no operation is pending, which the next case needs to be accepted.
    EXPECT_EQ(interface_.PendingOperation(), 0);
    // Cases without this function have no stored value to compare; their request and result are
    // the whole check.
    if (c.stored) {
      EXPECT_EQ(c.stored(interface_), c.expected);
    }
  }
}

TEST_F(VeskInterfaceTest, TheStringParametersByUpidNeedADriveOfGenerationFour) {
  line_.drive.Memory().SetParameter(0x7044, "u1");
  // The pattern set the connection starts with has neither of these two commands. The refusal is
  // thrown by the call itself, and OnDone is not involved.
  EXPECT_EQ(test::MessageOf([&] { interface_.GetBlockUPID(HexTextToBytes("00 44 70 10")); }),
            "VeskInterface.GetBlockUPID: not supported by this drive");
  EXPECT_EQ(test::MessageOf([&] { interface_.SetBlockUPID(HexTextToBytes("00 44 70")); }),
            "VeskInterface.SetBlockUPID: not supported by this drive");
  EXPECT_TRUE(line_.drive.Requests().empty());

  // This changes just the connection's patterns; the simulated drive stays as it was and answers
  // the new commands as well.
  connection_.patterns.BuildPatterns(0x41);
  EXPECT_EQ(Run([](TVeskInterface& i) { i.SetBlockUPID(HexTextToBytes("00 44 70") + "u2"); }),
            "16 00 44 70 75 32");
  EXPECT_EQ(Run([](TVeskInterface& i) { i.GetBlockUPID(HexTextToBytes("00 44 70 10")); }),
            "15 00 44 70 10");
  // The answer keeps the closing zero, so the expected string is built with its length of 3.
  // GetParWithUPID above gave "u2" without one.
  EXPECT_EQ(interface_.AnswerText, std::string("u2\0", 3));
}

TEST_F(VeskInterfaceTest, ADriveOfGenerationFourLacksTheCommandsOfTwoItDoesNotBuild) {
  // Building for another version also takes commands away: both operations below worked with the
  // first pattern set.
  connection_.patterns.BuildPatterns(0x41);
  EXPECT_EQ(test::MessageOf([&] { interface_.WriteFlash(0x1000, 1); }),
            "VeskInterface.WriteFlash: not supported by this drive");
  EXPECT_EQ(test::MessageOf([&] { interface_.CTSaveRamToFlash(); }),
            "VeskInterface.CTSaveRamToFlash: not supported by this drive");
  // The drive saw nothing of the refused operations.
  EXPECT_TRUE(line_.drive.Requests().empty());
}

TEST_F(VeskInterfaceTest, ACallBeforeTheAnswerIsRefusedAndChangesNothing) {
  // The scheduler is not stepped before the next calls, so the answer cannot have been processed
  // yet, however fast the drive is.
  interface_.ReadMemory(0x200748);
  EXPECT_EQ(interface_.PendingOperation(), 1);
  EXPECT_EQ(test::MessageOf([&] { interface_.ReadMemory(0x100); }),
            "VeskInterface.ReadMemory: interface not ready");
  EXPECT_EQ(test::MessageOf([&] { interface_.CTSaveRamToFlash(); }),
            "VeskInterface.CTSaveRamToFlash: interface not ready");
  // The check for a pending operation comes before the fields are written, or the address would
  // now be 0x100 while the answer for 0x200748 is still to come.
  EXPECT_EQ(interface_.Address, 0x200748u);
  ASSERT_TRUE(test::PumpUntil(scheduler_.Scheduler(), [&] { return done_count_ == 1; }));
  EXPECT_EQ(line_.drive.Requests().size(), 1u);

  // The next operation may start from the callback.
  interface_.OnDone = [this](TVeskInterface& i) {
    // The count stands at 1, so StartProgram's answer makes it 2 and starts the next operation,
    // whose own answer makes it 3 and starts none. For this the interface has to be ready again
    // before it calls OnDone.
    if (++done_count_ == 2) i.OldStartProgram(0x10);
  };
  interface_.StartProgram();
  EXPECT_EQ(interface_.PendingOperation(), 4);
  ASSERT_TRUE(test::PumpUntil(scheduler_.Scheduler(), [&] { return done_count_ == 3; }));
  // The last telegram is the one sent from the callback: the code 20 and 0x10 in three address
  // bytes.
  EXPECT_EQ(Hex(line_.drive.Requests().back()), "20 10 00 00");
}

TEST_F(VeskInterfaceTest, AnUnknownUpidAnswersTheDrivesStatus) {
  // No parameter 0x1234 was set in the drive. Run still gives the request, so OnDone came as
  // usual: a callback means that the operation ended, and Result has to tell whether it worked.
  EXPECT_EQ(Run([](TVeskInterface& i) { i.GetParWithUPID(HexTextToBytes("00 34 12")); }),
            "88 00 34 12");
  EXPECT_EQ(interface_.Result, 0xC0);
  // With the drive's status C0 there is no text, and the field is left empty.
  EXPECT_EQ(interface_.AnswerText, "");
}

}  // namespace
}  // namespace tav
