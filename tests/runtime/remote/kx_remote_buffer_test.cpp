/*
 * Tests the buffer that turns a stream of text back into messages, and the waits of a task on it.
 * AddText appends whatever part of the stream came, GetFrame takes out one whole frame or gives
 * null, and EndText says that nothing more comes. A reader cuts until null and then waits; text
 * added since that last cut ends the wait at once, so nothing that came in between is missed.
 */
#include "runtime/remote/kx_remote_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/remote/kx_remote_message_converter.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

class RemoteBufferTest : public ::testing::Test {
 protected:
  static std::string Frame(const std::string& payload) {
    TKxMessage* message = KxGetMessage();
    message->SetSourceNode(1);
    message->SetReceiver(2, 0, 3);
    message->SetText(payload);
    std::string frame = TKxRemoteMessageConverter::Encode(*message);
    KxReleaseMessage(message);
    return frame;
  }
  // The payloads of the whole frames the buffer holds now.
  std::vector<std::string> Cut() {
    std::vector<std::string> payloads;
    // Null means that no whole frame is held, whether the buffer is empty or has the start of one;
    // that start stays for the next call.
    while (TKxMessage* message = buffer_.GetFrame()) {
      payloads.push_back(message->GetText());
      KxReleaseMessage(message);
    }
    return payloads;
  }
  // The result of one wait of a task on the buffer: a step that waits, and a step that follows
  // only when the wait ended.
  int WaitResultOf(int32_t timeout_ms) {
    TKxTask task(scheduler_, "Cutter");
    int result = -1;
    bool waited = false;
    task.OnExecute = [&](TKxTask& t) {
      if (waited) {
        result = t.WaitResult();
        t.Terminate();
        return;
      }
      waited = true;
      t.WaitFor(buffer_, timeout_ms);
    };
    task.Start();
    while (scheduler_.ReadyCount() > 0) scheduler_.RunStep();
    // No step is ready any more, so a task still suspended is in a wait that nothing has ended; -1
    // stands for that.
    return task.State() == tsSuspended ? -1 : result;
  }

  // The first member, so messaging is set up before the scheduler and the buffer and goes after
  // them.
  test::MessagingCreated messaging_;
  TKxScheduler scheduler_;
  TKxRemoteBuffer buffer_;
};

TEST_F(RemoteBufferTest, FramesAreCutOnceWhole) {
  const std::string one = Frame("one"), two = Frame("two"), empty = Frame("");
  buffer_.AddText(one + two.substr(0, 5));
  EXPECT_EQ(Cut(), std::vector<std::string>{"one"});
  buffer_.AddText(two.substr(5, 18));  // the header is whole, the payload not yet
  EXPECT_TRUE(Cut().empty());
  // Completes "two" and brings two more frames. One with an empty payload is still a frame and
  // must not be taken for the end of the loop in Cut.
  buffer_.AddText(two.substr(23) + empty + one);
  EXPECT_EQ(Cut(), (std::vector<std::string>{"two", "", "one"}));
  EXPECT_FALSE(buffer_.Ended());
}

TEST_F(RemoteBufferTest, TextThatCameAfterTheLastCutEndsTheWaitAtOnce) {
  const std::string frame = Frame("payload");
  buffer_.AddText(frame.substr(0, 10));
  EXPECT_TRUE(Cut().empty());
  // The 10 characters are still held but were there at the last cut, so they don't count as news
  // and the wait finds nothing.
  EXPECT_EQ(WaitResultOf(KxNoWait), wrNotAvailable);
  buffer_.AddText(frame.substr(10));  // between the cut and the wait
  EXPECT_EQ(WaitResultOf(KxInfinite), wrDone);
  EXPECT_EQ(Cut(), std::vector<std::string>{"payload"});
}

TEST_F(RemoteBufferTest, AWaitingTaskIsReleasedByTextAndByTheEnd) {
  for (const bool by_end : {false, true}) {
    TKxTask task(scheduler_, "Cutter");
    task.OnExecute = [&](TKxTask& t) { t.WaitFor(buffer_, KxInfinite); };
    task.Start();
    scheduler_.RunStep();
    ASSERT_EQ(task.State(), tsSuspended);
    if (by_end) {
      buffer_.EndText();
    } else {
      // A single character is far from a frame, but it is enough to release the task, which then
      // has to look for itself.
      buffer_.AddText("0");
    }
    EXPECT_EQ(task.State(), tsReady);
    task.Stop();
    // Without this the "0" would still be there, uncut, and end the wait of the next pass at once.
    buffer_.Clear();
  }
}

TEST_F(RemoteBufferTest, TheEndOfTheStreamInsideAFrameIsAFault) {
  // 22 characters are the header and the first letter of the payload, so the second frame can
  // never become whole once the text has ended.
  buffer_.AddText(Frame("whole") + Frame("cut").substr(0, 22));
  buffer_.EndText();
  EXPECT_EQ(test::MessageOf([&] { Cut(); }), "connection closed inside a frame");
  // Part of a frame is left over, so the stream doesn't count as properly ended.
  EXPECT_FALSE(buffer_.Ended());

  // Takes back the end as well as the text, so the buffer can be filled again.
  buffer_.Clear();
  buffer_.AddText(Frame("last"));
  buffer_.EndText();
  EXPECT_FALSE(buffer_.Ended());  // a frame is still to cut
  EXPECT_EQ(Cut(), std::vector<std::string>{"last"});
  EXPECT_TRUE(buffer_.Ended());
}

}  // namespace
}  // namespace tav
