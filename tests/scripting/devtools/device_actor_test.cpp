/*
 * Runs a TDeviceActor against two simulated drives and checks both ends of each job: the line its
 * callback writes and the telegram the drive receives. The commands only queue jobs. Nothing is
 * answered until CalledBack steps the scheduler, so a test can fill the queue, silence a drive or
 * free a device before the first answer comes. Results are written in decimal, so a time-out
 * appears as 178.
 */
#include "scripting/devtools/device_actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exception.h"
#include "tests/scripting/devtools/two_drives_fixture.h"

namespace tav {
namespace {

using Lines = std::vector<std::string>;

// Every callback writes a line.
class DeviceActorTest : public test::TwoDrivesFixture {
 protected:
  // The result goes through std::to_string, which promotes the uint8_t to int and so writes a
  // number, not a character. The callback keeps a pointer to the fixture, which therefore has to
  // outlive the actor's jobs.
  TDeviceActor::TDoneEvent Note(const std::string& name) {
    return [this, name](uint8_t result, int32_t tag) {
      lines_.push_back(name + " " + std::to_string(result) + " tag " + std::to_string(tag));
    };
  }
  // The word stands between result and tag, so a good read of 1234h with tag 5 gives "read 0 4660
  // tag 5".
  TDeviceActor::TReadEvent NoteRead(const std::string& name) {
    return [this, name](uint8_t result, uint32_t word, int32_t tag) {
      lines_.push_back(name + " " + std::to_string(result) + " " + std::to_string(word) +
                       " tag " + std::to_string(tag));
    };
  }
  // Until count callbacks have come.
  bool CalledBack(size_t count, bool time_out = false) {
    // The test is "at least" and not "equal", because one scheduler step may bring more than one
    // callback.
    return RunUntil([&] { return lines_.size() >= count; }, time_out);
  }

  // Lines stand in the order the callbacks came, which is what shows the order of jobs across both
  // drives.
  Lines lines_;
};

// The seven jobs are queued before the scheduler runs, so the lines also prove that they end in
// the order added. Addresses go out as three bytes, lowest first: 0x81002 becomes "02 10 08".
// Words do the same: 0xBEEF becomes "EF BE".
TEST_F(DeviceActorTest, EachCommandSendsItsTelegramAndCallsBack) {
  TDeviceActor actor(10);
  actor.StartProgram(*box1_, 1, Note("start"));
  actor.StopProgram(*box1_, 2, Note("stop"));
  actor.ResetDevice(*box1_, 3, Note("reset"));
  actor.EraseFlash(*box1_, 0x81000, 4, Note("erase"));
  actor.ReadWord(*box1_, 0x1000, 5, NoteRead("read"));
  actor.WriteWord(*box1_, 0x1002, 0xBEEF, 6, Note("write"));
  actor.WriteFlashWord(*box1_, 0x81002, 0x1234, 7, Note("flash"));
  ASSERT_TRUE(CalledBack(7));
  EXPECT_EQ(lines_, (Lines{"start 0 tag 1", "stop 0 tag 2", "reset 0 tag 3", "erase 0 tag 4",
                           "read 0 4660 tag 5", "write 0 tag 6", "flash 0 tag 7"}));
  EXPECT_EQ(TakeRequests(), (Lines{"20", "21", "22", "23 00 10 08", "10 00 10 00",
                                   "11 02 10 00 EF BE", "12 02 10 08 34 12"}));
  EXPECT_FALSE(actor.IsBusy());
}

// No scheduler step lies between the calls, so no answer can free a place. The refusal is the
// queue's own exception, passed on by ReadWord, and the 100 jobs already queued still run with
// their tags 0 to 99.
TEST_F(DeviceActorTest, TheQueueTakesItsSizeBeforeAnAnswerAndRefusesOneMore) {
  TDeviceActor actor(100);
  for (int tag = 0; tag < 100; ++tag) actor.ReadWord(*box1_, 0x1000, tag, NoteRead("read"));
  try {
    actor.ReadWord(*box1_, 0x1000, 100, NoteRead("read"));
    ADD_FAILURE() << "the 101st request was queued";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TClientJobQueue.GetNewJob: FULL");
  }
  ASSERT_TRUE(CalledBack(100));
  EXPECT_EQ(lines_.front(), "read 0 4660 tag 0");
  EXPECT_EQ(lines_.back(), "read 0 4660 tag 99");
  EXPECT_EQ(TakeRequests().size(), 100u);
}

// The request lists are kept per drive and can't show how the two interleave; the callback lines
// do that. The second drive has 1-byte words, so its read gives 78h, 120, and not a 2-byte value.
TEST_F(DeviceActorTest, JobsToTwoDrivesGoOutOneAtATimeInTheOrderAdded) {
  TDeviceActor actor(10);
  actor.ReadWord(*box1_, 0x1000, 1, NoteRead("BOX1"));
  actor.ReadWord(*box2_, 0x1000, 2, NoteRead("BOX2"));
  actor.WriteWord(*box1_, 0x1000, 1, 3, Note("BOX1"));
  actor.ReadWord(*box2_, 0x1000, 4, NoteRead("BOX2"));
  EXPECT_TRUE(actor.IsBusy());
  ASSERT_TRUE(CalledBack(4));
  EXPECT_EQ(lines_, (Lines{"BOX1 0 4660 tag 1", "BOX2 0 120 tag 2", "BOX1 0 tag 3",
                           "BOX2 0 120 tag 4"}));
  EXPECT_EQ(TakeRequests(), (Lines{"10 00 10 00", "11 00 10 00 01 00"}));
  EXPECT_EQ(SecondDriveRequests(), (Lines{"10 00 10 00", "10 00 10 00"}));
}

// The clock is moved on for the first wait alone. Moving it during the second could make the
// answered stop time out too. The failed read still passes a word, 0.
TEST_F(DeviceActorTest, AnUnansweredReadCallsBackTheTimeOutAndTheNextJobGoesOut) {
  TDeviceActor actor(10);
  line_.drive.SetSilentAt(1);
  actor.ReadWord(*box1_, 0x1000, 1, NoteRead("read"));
  actor.StopProgram(*box1_, 2, Note("stop"));
  ASSERT_TRUE(CalledBack(1, true));
  ASSERT_TRUE(CalledBack(2));
  EXPECT_EQ(lines_, (Lines{"read 178 0 tag 1", "stop 0 tag 2"}));
  EXPECT_EQ(TakeRequests(), (Lines{"10 00 10 00", "21"}));
}

// The write has nothing to call, so the read behind it serves as proof: 21930 is 55AAh, the value
// just written.
TEST_F(DeviceActorTest, AJobWithoutCallbackRunsAndIsDropped) {
  TDeviceActor actor(2);
  actor.WriteWord(*box1_, 0x1000, 0x55AA, 1, nullptr);
  actor.ReadWord(*box1_, 0x1000, 2, NoteRead("read"));
  ASSERT_TRUE(CalledBack(1));
  EXPECT_EQ(lines_, (Lines{"read 0 21930 tag 2"}));
  EXPECT_EQ(TakeRequests(), (Lines{"11 00 10 00 AA 55", "10 00 10 00"}));
}

// The silent read holds the line while "BOX2" is freed, so both of its jobs are still queued at
// that moment. They end with 176 and without a telegram, and the job behind them runs normally.
// The requests of the shutdown are taken and dropped first, so that the last check sees just what
// the jobs sent.
TEST_F(DeviceActorTest, JobsOfAFreedConnectionEndUnsentWithNoDevice) {
  TDeviceActor actor(10);
  line_.drive.SetSilentAt(1);
  actor.ReadWord(*box1_, 0x1000, 1, NoteRead("BOX1"));  // on the wire until the time-out
  actor.WriteWord(*box2_, 0x1000, 7, 2, Note("BOX2"));
  actor.ReadWord(*box2_, 0x1000, 3, NoteRead("BOX2"));
  actor.StopProgram(*box1_, 4, Note("BOX1"));
  TDevice& second = manager_.GetDevice("BOX2");
  ASSERT_TRUE(ShutDown(second));
  manager_.DestroyDevice(second);
  SecondDriveRequests();
  ASSERT_TRUE(CalledBack(1, true));
  ASSERT_TRUE(CalledBack(4));
  EXPECT_EQ(lines_, (Lines{"BOX1 178 0 tag 1", "BOX2 176 tag 2", "BOX2 176 0 tag 3",
                           "BOX1 0 tag 4"}));
  EXPECT_EQ(SecondDriveRequests(), Lines{});
}

}  // namespace
}  // namespace tav
