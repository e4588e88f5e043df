/*
 * Sends reads and writes of variables to a simulated drive and checks the bytes that arrive, the
 * values that come back and what happens when something fails on the way. Marks set inside a
 * bracket become a batch, which runs through the connection, the server and its port "COM1" to the
 * simulator, and the answers return the same way. Transfer does a whole round: it clears the
 * update counter, marks, and pumps the scheduler until Settled holds. The simulator keeps its list
 * of requests for the whole test, so later expectations look at the entire list, its tail or its
 * size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/protocol_values.h"
#include "comm/server/vesk_server.h"
#include "data/variables/dir_item.h"
#include "data/variables/types/integer_var_item.h"
#include "data/variables/var_item.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "tests/data/variables/stub_services.h"
#include "tests/data/variables/variable_fixture.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/message_of.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// A UInt16 variable whose name tells where it fails: "BadPut" puts no read record, "BadAnswer"
// cannot read its answer.
class TFaultyVarItem : public TIntegerVarItem<2, false> {
 public:
  TFaultyVarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TIntegerVarItem(service, kind, section, "Faulty Variable") {}

 protected:
  void PutReadRequest(TVeskActor& actor, const TVeskConnection& connection) const override {
    // Thrown before the base method is called, so this variable adds no read record. Its write
    // record is put elsewhere and still goes out.
    if (Name() == "BadPut") throw Exception("no record");
    TIntegerVarItem::PutReadRequest(actor, connection);
  }
  std::string ReadAnswer(TVeskActor& actor, const TVeskConnection& connection) const override {
    // Thrown with the answer still unread. The variables behind it in the batch must find their
    // own answers all the same.
    if (Name() == "BadAnswer") throw Exception("no answer");
    return TIntegerVarItem::ReadAnswer(actor, connection);
  }
};

// The running drive's connection leads through the real Vesk server and its "COM1" to the drive
// simulator on a pseudo-terminal.
class VariableTransferTest : public test::VariableFixture {
 protected:
  // The order matters: the ports are registered before the driver is asked for, and the path and
  // timing are set before the connection opens the port. The simulator and its line are members
  // and exist by the time this body runs.
  VariableTransferTest() {
    RegisterVeskPorts(server_);
    SetSerialDevicePath("COM1", line_.DevicePath());
    auto& driver = static_cast<TRsDriver&>(*server_.GetPortDriver("COM1"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    EXPECT_TRUE(Connection().Open("COM1"));
    Service().AddListener([this](TDeviceService&) { ++updates_; });
  }
  // The path is set through a free function and would outlast the fixture, whereas the terminal it
  // names goes with line_.
  ~VariableTransferTest() override { SetSerialDevicePath("COM1", ""); }

  // The cast to a reference throws when the service has another type, so a wrong setup ends the
  // test at once instead of giving a null pointer.
  test::TStubVeskService& Connection() const {
    return dynamic_cast<test::TStubVeskService&>(device_.GetService("VeskService"));
  }

  // Marks variables inside one bracket of the service.
  void Bracket(const std::function<void()>& mark) {
    // If mark throws, EndOfUpdate is not reached and the bracket stays open, so an expected
    // exception has to be caught inside mark.
    Service().BeginUpdate();
    mark();
    Service().EndOfUpdate();
  }
  // The batch has been answered, the turn is over and the listeners were told.
  bool Settled() {
    const TServiceProvider& provider = Service().Provider();
    // Marks waiting to be sent and a batch under way are separate states, and even after the last
    // answer the provider may still owe the listeners their update. All four conditions are needed
    // before updates_ is final.
    return !Service().TransferPending() && !Service().TransferRunning() &&
           provider.State() == psIdle && !provider.UpdatePending();
  }
  // One bracket after the changes made before were told; updates_ counts the update procedures
  // from then on.
  bool Transfer(const std::function<void()>& mark) {
    // Adding variables and setting values also causes updates. They are run off here, before the
    // counter is cleared, so that they do not count towards the transfer.
    RunReady();
    updates_ = 0;
    Bracket(mark);
    return test::PumpUntil(main_.Scheduler(), [this] { return Settled(); }, 10000);
  }
  std::vector<std::string> HexRequests() const {
    std::vector<std::string> requests;
    for (const std::string& request : drive_.Requests()) requests.push_back(Hex(request));
    return requests;
  }
  static std::string Hex(const std::string& bytes) {
    std::string text;
    // A char may be signed: without the mask FEh would widen to FFFFFFFEh. The first byte gets no
    // leading blank.
    for (const char byte : bytes) text += Format(text.empty() ? "%2.2X" : " %2.2X", byte & 0xFF);
    return text;
  }

  // A user-defined word to write (section "User Defined") and a device word to read and one to
  // write (a module section), the drive holding -2 and 0.
  struct TThreeVariables {
    TVarItem& user;
    TVarItem& speed;
    TVarItem& limit;
  };
  TThreeVariables UserSpeedLimit() {
    // Values lie low byte first, so FE FF is FFFEh, which a signed word shows as -2. 0500h is
    // 1280, the UPID of the limit below.
    drive_.Memory().SetParameter(1234, HexTextToBytes("FE FF"));
    drive_.Memory().SetParameter(0x0500, HexTextToBytes("00 00 00 00"));
    TVarItem& user = AddUser("UInt16", "/Caption 'Speed' /Address '1000'");
    TVarItem& speed = AddDevice("SInt16", "/Caption 'Max speed' /UPID 1234 /DisplayMode 'DEC'");
    TVarItem& limit = AddDevice("UInt32", "/Caption 'Limit' /UPID 1280 /DisplayMode 'DEC'");
    user.SetValueText("1234h");
    // 100000 is 000186A0h and goes out as A0 86 01 00.
    limit.SetValueText("100000");
    return {user, speed, limit};
  }

  // drive_ has to stand before line_, which is built on it and is destroyed first.
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  int updates_ = 0;  // update procedures told to the listeners
};

TEST_F(VariableTransferTest, OneBracketSendsEveryMarkInOneRequest) {
  const auto [user, speed, limit] = UserSpeedLimit();
  ASSERT_TRUE(Transfer([&] {
    user.RequestWrite();
    user.RequestRead();
    speed.RequestRead();
    limit.RequestWrite();
  }));
  // Address 1000h travels as 00 10 and UPID 1234 as D2 04. The user word is written with 31 and
  // read back with 30, which carries the length 2; the parameter read uses 88 and the parameter
  // write 89.
  EXPECT_EQ(HexRequests(), (std::vector<std::string>{"31 00 10 00 34 12", "30 00 10 00 02",
                                                     "88 01 D2 04", "89 01 00 05 A0 86 01 00"}));
  for (TVarItem* item : {&user, &speed, &limit}) {
    EXPECT_TRUE(item->IsValid()) << item->Name();
    EXPECT_FALSE(item->TestState(vsReadInProgress)) << item->Name();
    EXPECT_FALSE(item->TestState(vsWriteInProgress)) << item->Name();
  }
  EXPECT_EQ(user.GetValueText(), "1234h");
  EXPECT_EQ(speed.GetValueText(), "-2");
  // The listeners hear once of the whole batch, not once for each variable.
  EXPECT_EQ(updates_, 1);
}

// The drive takes the records in turn: a variable written ahead of another (a motion command's
// parameter bytes before its header) must reach it first, whatever the sections' order.
TEST_F(VariableTransferTest, TheRecordsFollowTheFirstMarksAcrossSections) {
  const auto [user, speed, limit] = UserSpeedLimit();
  ASSERT_TRUE(Transfer([&] {
    limit.RequestWrite();
    user.RequestRead();
    speed.RequestRead();
    user.RequestWrite();  // joins its first mark's place, the write before the read
  }));
  // The first marks give limit, user, speed. The late write mark of user takes no fourth place but
  // goes out with its read in second place.
  EXPECT_EQ(HexRequests(), (std::vector<std::string>{"89 01 00 05 A0 86 01 00",
                                                     "31 00 10 00 34 12", "30 00 10 00 02",
                                                     "88 01 D2 04"}));
  for (TVarItem* item : {&user, &speed, &limit}) EXPECT_TRUE(item->IsValid()) << item->Name();
  EXPECT_EQ(speed.GetValueText(), "-2");

  // The next batch counts afresh from its own marks.
  ASSERT_TRUE(Transfer([&] {
    // Speed is marked first now, though limit led the batch before. Places kept from that batch
    // would turn the order round.
    speed.RequestRead();
    limit.RequestRead();
  }));
  const std::vector<std::string> requests = HexRequests();
  // The first two-thirds of the list belong to the earlier batch, so only its last two entries are
  // compared.
  EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
            (std::vector<std::string>{"88 01 D2 04", "88 01 00 05"}));
}

TEST_F(VariableTransferTest, ARefusedOrShortAnswerLeavesOnlyThatVariableNotValid) {
  drive_.Memory().SetParameter(1234, HexTextToBytes("34 12"));
  drive_.Memory().SetParameter(1300, HexTextToBytes("07"));  // one byte for two
  TVarItem& known = AddDevice("UInt16", "/Caption 'Known' /UPID 1234");
  // The drive holds no parameter 999 and refuses the read. That makes the variable not valid but
  // leaves no warning, unlike the short answer.
  TVarItem& unknown = AddDevice("UInt16", "/Caption 'Unknown' /UPID 999");
  TVarItem& short_answer = AddDevice("UInt16", "/Caption 'Short' /UPID 1300");
  short_answer.SetValueText("0102");
  ASSERT_TRUE(Transfer([&] {
    for (TVarItem* item : {&known, &unknown, &short_answer}) item->RequestRead();
  }));
  EXPECT_TRUE(known.IsValid());
  EXPECT_EQ(known.GetValueText(), "1234h");
  EXPECT_FALSE(unknown.IsValid());
  EXPECT_FALSE(short_answer.IsValid());
  // The single byte 07 is not taken over in part. The data is still the 0102h set before, low byte
  // first.
  EXPECT_EQ(Hex(short_answer.GetData()), "02 01");
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "TUInt16VarItem 'Short': the drive answered 1 bytes for 2"}));
}

TEST_F(VariableTransferTest, NestedBracketsTakeOneTurnAndAnEmptyOneSendsNothing) {
  drive_.Memory().SetParameter(1234, HexTextToBytes("34 12"));
  TVarItem& speed = AddDevice("UInt16", "/Caption 'Speed' /UPID 1234");
  // Transfer opens the outer bracket and the lambda an inner one. The inner end must not send,
  // otherwise there would be more than one turn and one update.
  ASSERT_TRUE(Transfer([&] { Bracket([&] { speed.RequestRead(); }); }));
  EXPECT_EQ(drive_.Requests().size(), 1u);
  EXPECT_EQ(updates_, 1);

  ASSERT_TRUE(Transfer([] {}));
  EXPECT_EQ(drive_.Requests().size(), 1u);
  // Transfer set the counter to 0 before the empty bracket, so this 1 is new: the listeners are
  // told although nothing was sent.
  EXPECT_EQ(updates_, 1);
}

TEST_F(VariableTransferTest, WhileABatchIsOnItsWayNoBracketOrMarkIsTaken) {
  test::ManualTimerClock clock;  // the drive's silence ends at the reply time-out only
  drive_.SetSilent(true);
  TVarItem& first = AddUser("UInt16", "/Caption 'First' /Address '1000'");
  TVarItem& second = AddDevice("UInt16", "/Caption 'Second' /UPID 1234");
  Bracket([&] {
    first.RequestRead();
    second.RequestRead();
  });
  // Waits until the first request has reached the drive. From then on the batch is certainly under
  // way, and with no answer it stays so.
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [this] { return drive_.Requests().size() == 1; }));
  EXPECT_TRUE(Service().TransferRunning());
  // The refused call must leave no bracket open, or the transfer at the end of the test could not
  // settle.
  EXPECT_EQ(test::MessageOf([&] { Service().BeginUpdate(); }),
            "TVariableService.BeginUpdate: previous update not completed");
  EXPECT_EQ(test::MessageOf([&] { first.RequestWrite(); }), "internal error");
  EXPECT_FALSE(first.TestState(vsWriteRequested));

  // Each step of the clock is followed by all scheduler work that is ready, since an expired
  // time-out takes effect only when its task has run.
  ASSERT_TRUE(clock.AdvanceUntil(server_.Timeouts().reply_ms, [this] {
    while (main_.Scheduler().ReadyCount() > 0) main_.Scheduler().RunStep();
    return Settled();
  }));
  // After the first time-out the drive still gets another request, and in the end neither variable
  // is valid. The transfer below shows that the service then works again.
  EXPECT_TRUE(drive_.WaitForRequests(2));
  EXPECT_FALSE(first.IsValid());
  EXPECT_FALSE(second.IsValid());

  drive_.SetSilent(false);
  ASSERT_TRUE(Transfer([&] { first.RequestRead(); }));
  EXPECT_TRUE(first.IsValid());
}

TEST_F(VariableTransferTest, ADriveClosedDuringABatchLeavesTheAnswerWithoutReceiver) {
  test::ManualTimerClock clock;  // the answer comes at the reply time-out, after the closing
  drive_.SetSilent(true);
  TVarItem& item = AddUser("UInt16", "/Caption 'Speed' /Address '1000'");
  Bracket([&] { item.RequestRead(); });
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [this] { return drive_.Requests().size() == 1; }));
  // The device goes while its request is unanswered. The service and item went with it, so from
  // here the test looks at nothing but the log.
  manager_.DestroyDevice(device_);
  RunReady();
  ASSERT_TRUE(clock.AdvanceUntil(server_.Timeouts().reply_ms, [this] {
    for (const std::string& warning : Warnings()) {
      if (warning.starts_with("ServerActor: ")) return true;
    }
    return false;
  }));
}

TEST_F(VariableTransferTest, AVariableThatFailsIsLoggedAndTheBatchGoesOn) {
  // Registering the class under a type name lets AddUser create it like a built-in type.
  variables_.RegisterVariableClass(VarItemClassOf<TFaultyVarItem>(), "Faulty");
  TVarItem& bad_put = AddUser("Faulty", "/Caption 'BadPut' /Address '1000'");
  TVarItem& bad_answer = AddUser("Faulty", "/Caption 'BadAnswer' /Address '1000'");
  TVarItem& good = AddUser("Faulty", "/Caption 'Good' /Address '1000'");
  bad_put.SetValueText("1");
  ASSERT_TRUE(Transfer([&] {
    for (TVarItem* item : {&bad_put, &bad_answer, &good}) {
      item->RequestWrite();
      item->RequestRead();
    }
  }));
  // BadPut sends its write of 1 but no read, the other two send both, which makes five records
  // instead of six. The bytes 00 00 are the values that were not set.
  EXPECT_EQ(HexRequests(),
            (std::vector<std::string>{"31 00 10 00 01 00", "31 00 10 00 00 00", "30 00 10 00 02",
                                      "31 00 10 00 00 00", "30 00 10 00 02"}));
  EXPECT_TRUE(bad_put.IsValid());  // written before its read failed to go
  EXPECT_FALSE(bad_answer.IsValid());
  EXPECT_TRUE(good.IsValid());
  // The failure to put a record arises while the batch is built, so it is logged before the one
  // that arises from an answer.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "TVariableService: variable 'BadPut' not sent: no record",
                          "TVariableService: answer for variable 'BadAnswer' not taken: no answer"}));
}

TEST_F(VariableTransferTest, ABatchThatCannotBeSentEndsAtOnce) {
  TVarItem& item = AddUser("UInt16", "/Caption 'Speed' /Address '1000'");
  // With this width the batch cannot be built. The marks must still be taken back, or the variable
  // would stay in progress and the transfer would not settle.
  Connection().address_width = 9;
  ASSERT_TRUE(Transfer([&] { item.RequestRead(); }));
  EXPECT_FALSE(item.IsValid());
  EXPECT_FALSE(item.TestState(vsReadInProgress));
  // An ASSERT, because the next line reads the first entry.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].starts_with("TVariableService: batch not sent: ")) << Errors()[0];
  EXPECT_TRUE(drive_.Requests().empty());

  // The same variable is read once the width fits, so the failed batch left nothing behind that
  // blocks the next.
  Connection().address_width = 3;
  ASSERT_TRUE(Transfer([&] { item.RequestRead(); }));
  EXPECT_TRUE(item.IsValid());
}

TEST_F(VariableTransferTest, AUserWordBitIsSetAloneAndReadBack) {
  // '0020:1000.3' is bit 3 of the word at 201000h, which holds FFF0h.
  drive_.Memory().SetRam(0x201000, HexTextToBytes("F0 FF"));
  TVarItem& ready = AddUser("Bool16", "/Caption 'Ready' /Address '0020:1000.3'");
  ready.SetValueText("TRUE");
  ASSERT_TRUE(Transfer([&] {
    ready.RequestWrite();
    ready.RequestRead();
  }));
  // Bit 3 is 0008h, so both words of the request are 08 00. Writing the whole word from the
  // variable's own data could change the other bits; as it is, FFF0h becomes FFF8h, read back as
  // F8 FF.
  EXPECT_EQ(HexRequests(),
            (std::vector<std::string>{"13 00 10 20 08 00 08 00", "30 00 10 20 02"}));
  EXPECT_EQ(Hex(ready.GetData()), "F8 FF");
  EXPECT_EQ(ready.GetValueText(), "TRUE");
}

TEST_F(VariableTransferTest, DeviceStringsTakeTheStringCommandsOfTheirGeneration) {
  drive_.Memory().SetParameter(0x0600, "none");
  TVarItem& label = AddDevice("String", "/Caption 'Label' /UPID 1536 /MaxSize 4");
  // The text is filled up with zeros to the size of 4, hence 41 42 00 00 in the requests. The
  // zeros do not show in the value read back.
  label.SetValueText("AB");
  const auto write_and_read = [&] {
    label.RequestWrite();
    label.RequestRead();
  };
  ASSERT_TRUE(Transfer(write_and_read));  // generation 2x
  EXPECT_EQ(label.GetValueText(), "AB");
  // Rebuilding the patterns changes the commands for the same marks: 16 and 15 take the place of
  // 89 and 88, and the read now names the length 04.
  Connection().patterns.BuildPatterns(0x40);
  ASSERT_TRUE(Transfer(write_and_read));
  EXPECT_EQ(HexRequests(),
            (std::vector<std::string>{"89 01 00 06 41 42 00 00", "88 01 00 06",
                                      "16 01 00 06 41 42 00 00", "15 01 00 06 04"}));
  EXPECT_EQ(label.GetValueText(), "AB");
  EXPECT_TRUE(label.IsValid());
}

TEST_F(VariableTransferTest, AStringAnswerLongerThanItsSizeIsCut) {
  // Eight characters for a size of 4. Too long an answer is cut and the variable stays valid,
  // whereas one that is too short makes it not valid.
  drive_.Memory().SetParameter(0x0600, "ABCDEFGH");
  TVarItem& label = AddDevice("String", "/Caption 'Label' /UPID 1536 /MaxSize 4");
  ASSERT_TRUE(Transfer([&] { label.RequestRead(); }));
  EXPECT_TRUE(label.IsValid());
  EXPECT_EQ(label.GetValueText(), "ABCD");
  EXPECT_TRUE(Errors().empty());
  ASSERT_TRUE(Transfer([&] { label.RequestRead(); }));  // the service still works
  EXPECT_TRUE(label.IsValid());
}

}  // namespace
}  // namespace tav
