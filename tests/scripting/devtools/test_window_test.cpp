/*
 * Drives TTestWindow as a user would, by setting its entries and clicking its buttons, against the
 * two simulated drives. A test then compares the log, the result entries and the telegrams the
 * drives received. A click starts a request and the answer comes while the scheduler runs, so
 * tests wait for the button to be enabled again or for the log to grow. Input the window refuses
 * raises out of the click itself and sends nothing.
 */
#include "scripting/forms/test_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "tests/scripting/devtools/two_drives_fixture.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {
namespace {

using Lines = std::vector<std::string>;

// The window over "BOX1" and "BOX2", activated once, each list on "BOX1".
class TestWindowTest : public test::TwoDrivesFixture {
 protected:
  // Both drives have to be logged in before the window is activated, since activation is what
  // fills the drive lists.
  void SetUp() override {
    TwoDrivesFixture::SetUp();
    window_ = std::make_unique<TTestWindow>(nullptr, manager_);
    window_->Show();
    application_.Activate(*window_);
  }
  // The window goes before the base class takes down its part, as it works on the manager held
  // there.
  void TearDown() override {
    window_.reset();
    TwoDrivesFixture::TearDown();
  }

  // Copies the memo, so a result kept by a test does not follow later lines.
  Lines Log() const {
    Lines lines;
    const TStrings& log = window_->LogMemo->Lines();
    for (int i = 0; i < log.Count(); ++i) lines.push_back(log[i]);
    return lines;
  }
  // Clicks the button and waits until it is enabled again.
  bool Answered(TButton& button, bool time_out = false) {
    // This relies on the click disabling the button until the answer has come. An exception raised
    // by the click passes through to the test.
    button.Click();
    return RunUntil([&] { return button.Enabled(); }, time_out);
  }
  // The message of what the click raises, empty when it raises nothing.
  static std::string Raised(TButton& button) {
    // Exceptions of other types are not caught and fail the test.
    try {
      button.Click();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  // The cast is to a reference, so a desktop of another type throws instead of giving a wrong
  // count.
  int Beeps() const {
    return dynamic_cast<const TRecordingDesktop&>(application_.Desktop()).Beeps();
  }

  // Declared before the window, so it is destroyed after it.
  TApplication application_;
  std::unique_ptr<TTestWindow> window_;
};

// One button of the basic page with the telegram, log and data entry expected after its click. An
// empty log means that the button writes no lines.
struct BasicCase {
  const char* name;
  // A pointer to member, because the cases are built before any window exists.
  TButton* TTestWindow::*button;
  const char* request;
  Lines log;
  const char* data;
};

class TestWindowBasicTest : public TestWindowTest, public testing::WithParamInterface<BasicCase> {};

// Address and data are left as the window starts with them, 1000 and 1234. The mask matters to
// Modify alone, whose telegram carries address, mask and data, lowest byte first: "00 10 00", "FF
// 00", "34 12".
TEST_P(TestWindowBasicTest, SendsItsRequestAndShowsTheAnswer) {
  const BasicCase& c = GetParam();
  window_->EdMask->SetText("00FF");
  // unique_ptr has no ->* operator, hence the plain pointer.
  ASSERT_TRUE(Answered(*(window_.get()->*c.button)));
  EXPECT_EQ(TakeRequests(), Lines{c.request});
  EXPECT_EQ(window_->EdResult->Text(), "00");
  EXPECT_EQ(window_->EdData->Text(), c.data);
  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(Beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TestWindowBasicTest,
    testing::Values(
        BasicCase{"Read", &TTestWindow::ReadBtn, "10 00 10 00",
                  {"(read)->1000", "(read)<-OK, 1234"}, "1234"},
        BasicCase{"Write", &TTestWindow::WriteBtn, "11 00 10 00 34 12",
                  {"(write)->1000, 1234", "(write)<-OK"}, "1234"},
        BasicCase{"Modify", &TTestWindow::ModifyBtn, "13 00 10 00 FF 00 34 12", {}, "1234"},
        BasicCase{"Stop", &TTestWindow::StopBtn, "21", {}, "1234"},
        BasicCase{"Erase", &TTestWindow::EraseBtn, "23 00 10 00", {}, "1234"},
        BasicCase{"Flash", &TTestWindow::FlashBtn, "12 00 10 00 34 12", {}, "1234"}),
    [](const testing::TestParamInfo<BasicCase>& param_info) { return std::string(param_info.param.name); });

// B2 is the time-out, 178 in decimal. The data entry is emptied, so the 1234 it started with can't
// be taken for a value read.
TEST_F(TestWindowTest, AReadTheDriveLeavesUnansweredLogsTheTimeOutAndBeepsOnce) {
  line_.drive.SetSilentAt(1);
  ASSERT_TRUE(Answered(*window_->ReadBtn, true));
  EXPECT_EQ(Log(), (Lines{"(read)->1000", "(read)<-ERROR:B2"}));
  EXPECT_EQ(window_->EdResult->Text(), "B2");
  EXPECT_EQ(window_->EdData->Text(), "");
  EXPECT_EQ(Beeps(), 1);
}

// The conversion fails before the button is disabled or a line is logged, so the window stays
// ready for the next click.
TEST_F(TestWindowTest, AnAddressThatIsNoHexadecimalNumberSendsNothing) {
  window_->EdAddress->SetText("ZZ");
  EXPECT_EQ(Raised(*window_->ReadBtn), "'ZZ' is not a valid integer value");
  EXPECT_TRUE(window_->ReadBtn->Enabled());
  EXPECT_EQ(Log(), Lines{});
  EXPECT_EQ(TakeRequests(), Lines{});
}

// The size is hexadecimal: 15 is 21 bytes, logged as 16 and 5. A line is a space and three
// characters a byte, so the lengths are 49 and 16. An odd size is possible here because item 1 is
// the drive with 1-byte words.
TEST_F(TestWindowTest, ABlockReadLogsSixteenBytesALineOnTheDriveOfTheBlockPage) {
  window_->BlkDevCbo->SetItemIndex(1);
  window_->EdBlockAddress->SetText("1000");
  window_->EdBlockSize->SetText("15");
  ASSERT_TRUE(Answered(*window_->BlockReadBtn));
  EXPECT_EQ(window_->EdBlockResult->Text(), "00");
  const Lines log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].substr(0, 7), " 78 56 ");
  EXPECT_EQ(log[0].size(), 1 + 16 * 3u);
  EXPECT_EQ(log[1].size(), 1 + 5 * 3u);
  EXPECT_EQ(TakeRequests(), Lines{});
  EXPECT_FALSE(SecondDriveRequests().empty());
}

// The same 21 bytes as above, but on "BOX1", whose 2-byte words can't make up an odd size.
TEST_F(TestWindowTest, ABlockReadOfOddSizeOnTwoByteWordsShowsTheReadersError) {
  window_->EdBlockAddress->SetText("1000");
  window_->EdBlockSize->SetText("15");
  EXPECT_EQ(Raised(*window_->BlockReadBtn), "TBlockReader.Put: data word size error");
  EXPECT_TRUE(window_->BlockReadBtn->Enabled());
  EXPECT_EQ(TakeRequests(), Lines{});
}

// Both sizes are even, so it is the range that refuses them and not the word size. Read as
// hexadecimal, 100002 is 1048578 bytes.
TEST_F(TestWindowTest, ABlockSizeOutOfRangeSendsNothing) {
  window_->EdBlockAddress->SetText("1000");
  for (const char* size : {"0", "100002"}) {
    window_->EdBlockSize->SetText(size);
    EXPECT_NE(Raised(*window_->BlockReadBtn), "") << size;
  }
  EXPECT_TRUE(window_->BlockReadBtn->Enabled());
  EXPECT_EQ(TakeRequests(), Lines{});
}

// Groups are split at the blanks and give one byte each: "1" becomes 01, and of "abc" the low byte
// BC remains. The address goes before them as in the other telegrams.
TEST_F(TestWindowTest, ABlockWriteSendsTheBytesOfTheHexEntry) {
  window_->EdBlockAddress->SetText("1000");
  window_->EdBlockData->SetText("1 02 abc 4");
  ASSERT_TRUE(Answered(*window_->BlockWriteBtn));
  EXPECT_TRUE(window_->BlockFlashBtn->Enabled());
  EXPECT_EQ(window_->EdBlockResult->Text(), "00");
  EXPECT_EQ(TakeRequests(), Lines{"31 00 10 00 01 02 BC 04"});
}

// The wait is for the second log line, the answer. That line repeats the ID 10 and ends with the
// two bytes of RAM at 1000h.
TEST_F(TestWindowTest, AFreeFormRequestLogsItsTelegramAndTheAnswer) {
  window_->EdRequestId->SetText("10");
  window_->EdRequest->SetText("00 10 00");
  window_->SendBtn->Click();
  ASSERT_TRUE(RunUntil([&] { return Log().size() == 2; }));
  EXPECT_EQ(Log(), (Lines{">>10 00 10 00", "<<10 00 34 12 "}));
  EXPECT_EQ(TakeRequests(), Lines{"10 00 10 00"});
}

// The ID is not set here, so the 80 comes from the window's own start value.
TEST_F(TestWindowTest, AnUnansweredFreeFormRequestLogsItsIdAndTheTimeOut) {
  line_.drive.SetSilentAt(1);
  window_->EdRequest->SetText("01 02");
  window_->SendBtn->Click();
  ASSERT_TRUE(RunUntil([&] { return Log().size() == 2; }, true));
  EXPECT_EQ(Log(), (Lines{">>80 01 02", "<<80 B2"}));
  EXPECT_EQ(TakeRequests(1), Lines{"80 01 02"});  // the drive may log it after the time-out
}

// The lists are not refreshed when a device goes: the block page still offers "BOX2" and the click
// fails at the look-up. Size 2 is valid, so nothing else can be the cause. The next activation
// rebuilds the lists.
TEST_F(TestWindowTest, ActivationAfterALogoutDropsTheDriveFromEveryList) {
  EXPECT_EQ(window_->CustDevCbo->Items().Count(), 2);
  window_->BlkDevCbo->SetItemIndex(1);
  TDevice& second = manager_.GetDevice("BOX2");
  ASSERT_TRUE(ShutDown(second));
  manager_.DestroyDevice(second);
  window_->EdBlockAddress->SetText("1000");
  window_->EdBlockSize->SetText("2");
  EXPECT_NE(Raised(*window_->BlockReadBtn), "");  // the look-up of "BOX2"
  window_->Hide();
  window_->Show();
  application_.Activate(*window_);
  // The block list stood on item 1, which no longer exists, and has to fall back to 0 like the
  // others.
  for (TComboBox* list : {window_->BasDevCbo, window_->BlkDevCbo, window_->CustDevCbo}) {
    ASSERT_EQ(list->Items().Count(), 1);
    EXPECT_EQ(list->Items()[0], "BOX1 on COM1");
    EXPECT_EQ(list->ItemIndex(), 0);
  }
}

}  // namespace
}  // namespace tav
