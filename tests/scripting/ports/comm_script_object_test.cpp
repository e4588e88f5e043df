#include "scripting/ports/comm_script_object.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "comm/ports/serial_device_paths.h"
#include "script/interpreter/sl_context.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// "COM5" leads to a pseudo-terminal whose other side the test writes and reads; time-outs wait
// for the test's clock. Each script starts with the port open at "c" and a buffer of capacity 4
// at "b".
class CommScriptObjectTest : public test::ScriptClassFixture {
 protected:
  CommScriptObjectTest() { SetSerialDevicePath("COM5", line_.SlavePath()); }
  ~CommScriptObjectTest() override { SetSerialDevicePath("COM5", ""); }

  static std::string Script(const std::string& body) {
    return "[B /c Comm def 'COM5' 38400 c.Open /b 4 c.CreateBuffer def " + body + " ]";
  }
  void RunUntilWaiting(test::TScriptTaskRun& run) {
    application_.RunUntil([&] { return run.Task().GetContext()->GetState() == csWaiting; });
  }

  test::ManualTimerClock clock_;
  sim::PseudoTerminal line_;
};

TEST_F(CommScriptObjectTest, BuffersReceiveWhatComesAndTheScriptAsksForThem) {
  const struct {
    const char* body;
    const char* input;    // written once the script waits; none: it does not wait
    int stored_then_due;  // the time-out is made due once this many bytes are in; -1: never
    const char* result;
  } cases[] = {
      {"b 0 'X' c.WaitForChar b c.GetBuffer c.GetExpired", "abX", -1, "'ab' #0"},
      {"b 0 'X' c.WaitForChar b c.BufferCount c.GetExpired b c.GetBuffer", "ABCDEF", -1,
       "4 #0 'ABCD'"},
      {"b 100 'X' c.WaitForChar b c.BufferCount c.GetExpired b c.GetBuffer", "AB", 2,
       "2 #1 'AB'"},
      {"/b3 3 c.CreateBuffer def b3 0 10 c.WaitForCount b3 c.BufferCount b3 c.GetBuffer",
       "abcdef", -1, "3 'abc'"},
      // Without a buffer the bytes are counted, not kept: the next receive takes what follows.
      {"-1 0 3 c.WaitForCount c.GetExpired b 0 2 c.WaitForCount b c.GetBuffer", "xyzAB", -1,
       "#0 'AB'"},
      {"b 'ab' c.SetBuffer b 5 2 c.CopyBuffer b 2 1 c.CopyBuffer b 0 9 c.CopyBuffer", nullptr, -1,
       "'' 'b' 'ab'"},
      {"b 'abcd' c.SetBuffer b 2 c.ResizeBuffer b c.GetBuffer b c.BufferCount", nullptr, -1,
       "'ab' 2"},
      {"b 'ab' c.SetBuffer [B b 'abcde' c.SetBuffer ] [B /Msg get ] tryexcept b c.BufferCount",
       nullptr, -1, "'TStrBuf.Add: buffer overrun' 0"},
      {"b 'abc' c.SetBuffer [B b 'de' c.AddToBuffer ] [B /Msg get ] tryexcept b c.GetBuffer",
       nullptr, -1, "'TStrBuf.Add: buffer overrun' 'abc'"},
      {"[B 'COM5' 9600 c.Open ] [B /Msg get ] tryexcept", nullptr, -1, "'port is already open'"},
      {"c.Close c.Close 1", nullptr, -1, "1"},
      {"7 [B c.WaitForCharSet ] [B /Msg get ] tryexcept", nullptr, -1,
       "7 'not yet implemented'"},
      {"[B b 0 '' c.WaitForChar ] [B /Msg get ] tryexcept", nullptr, -1,
       "'Comm.WaitForChar: empty end character'"},
      {"[B -1 c.CreateBuffer ] [B /Msg get ] tryexcept", nullptr, -1,
       "'Comm.CreateBuffer: capacity -1 out of range'"},
      {"b 'ab' c.SetBuffer [B b -1 1 c.CopyBuffer ] [B /Msg get ] tryexcept", nullptr, -1,
       "'Comm.CopyBuffer: start -1 out of range'"},
      {"[B b 0 -2 c.WaitForCount ] [B /Msg get ] tryexcept", nullptr, -1,
       "'Comm.WaitForCount: count -2 out of range'"},
      {"[B 1 c.GetBuffer ] [B /Msg get ] tryexcept", nullptr, -1,
       "'List index out of bounds (1)'"},
  };
  for (const auto& c : cases) {
    test::TScriptTaskRun run(Script(c.body));
    if (c.input) {
      RunUntilWaiting(run);
      line_.Write(c.input);
      if (c.stored_then_due >= 0) {
        const TCommDriver& driver = run.Object<TCommScriptObject>("c").Driver();
        ASSERT_TRUE(test::WaitUntil([&] { return driver.StoredCount() == c.stored_then_due; }))
            << c.body;
        clock_.Advance(100);
      }
    }
    EXPECT_EQ(run.Finish(), c.result) << c.body;
  }
}

TEST_F(CommScriptObjectTest, BytesGoOutAsTheScriptSendsThem) {
  // The port stays open while the run lives, so that nothing it sent is flushed.
  test::TScriptTaskRun run(Script("'hi' c.SendString b 'yo!' c.SetBuffer b c.SendBuffer"));
  EXPECT_EQ(run.Finish(), "");
  std::string got;
  ASSERT_TRUE(test::WaitUntil([&] {
    char buffer[16];
    const ssize_t n = read(line_.Master(), buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<size_t>(n));
    return got.size() >= 5;
  }));
  EXPECT_EQ(got, "hiyo!");
}

}  // namespace
}  // namespace tav
