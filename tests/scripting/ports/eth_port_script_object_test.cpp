/*
 * Runs ETHComPort scripts against a real UDP socket on loopback that plays the drive. A test
 * starts the script, lets the application run until the script waits, then reads or answers on the
 * drive's socket and advances the manual clock to end a timed wait. Receive stores the sender's
 * address and Answer sends to it, so Receive has to come first.
 */
#include "scripting/ports/eth_port_script_object.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "script/interpreter/sl_context.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

constexpr uint32_t kLoopback = 2130706433;  // 127.0.0.1

// A drive's UDP socket on loopback at the port the test's system gives the drives; the scripts'
// time-outs wait for the test's clock. Each script starts with the port open at "e".
class ETHPortScriptObjectTest : public test::ScriptClassFixture {
 protected:
  ETHPortScriptObjectTest() {
    // Non-blocking, so that Receive can try again through WaitUntil instead of hanging in
    // recvfrom.
    drive_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(kLoopback);
    socklen_t size = sizeof address;
    // The address has port 0, so the system picks a free one; getsockname then reads it back for
    // eth_drive_port_.
    bind(drive_, reinterpret_cast<const sockaddr*>(&address), size);
    getsockname(drive_, reinterpret_cast<sockaddr*>(&address), &size);
    eth_drive_port_ = ntohs(address.sin_port);
  }
  ~ETHPortScriptObjectTest() override { close(drive_); }

  static std::string Script(const std::string& body) {
    return "[B /e ETHComPort def e.Open " + body + " ]";
  }
  // The operand count tells one wait from another: the state alone could still be that of the wait
  // before.
  void RunUntilWaiting(test::TScriptTaskRun& run, int32_t operands) {
    application_.RunUntil([&] {
      const TSLContext& context = *run.Task().GetContext();
      return context.GetState() == csWaiting && context.OperandStack().GetCount() == operands;
    });
  }
  // The next datagram to the drive; its sender becomes the one the drive answers.
  std::string Receive() {
    char buffer[512];
    ssize_t got = -1;
    socklen_t size = sizeof sender_;
    EXPECT_TRUE(test::WaitUntil([&] {
      got = recvfrom(drive_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender_),
                     &size);
      return got >= 0;
    }));
    return got < 0 ? "" : std::string(buffer, static_cast<size_t>(got));
  }
  void Answer(const std::string& data) {
    sendto(drive_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&sender_),
           sizeof sender_);
  }

  test::ManualTimerClock clock_;
  int drive_ = -1;
  sockaddr_in sender_{};
};

TEST_F(ETHPortScriptObjectTest, ADatagramGoesToTheDriveAndOnlyAnAnswerDuringTheWaitEndsIt) {
  test::TScriptTaskRun run(Script(
      "2130706433 99 'ping' e.SendData 10 wait e.GetDataStr 0 e.WaitResponse e.GetIdent "
      "e.GetDataStr e.GetExpired 5 e.WaitResponse e.GetExpired"));
  // The stack is empty during "10 wait", holds 'early' at the first WaitResponse, and holds four
  // values at the second, once GetIdent, GetDataStr and GetExpired have added theirs.
  RunUntilWaiting(run, 0);
  EXPECT_EQ(Receive(), "ping");
  Answer("early");
  const TETHDriver& driver = run.Object<TETHPortScriptObject>("e").Driver();
  // Without this the clock could end the pause before the datagram is in, and GetDataStr would
  // miss it.
  ASSERT_TRUE(test::WaitUntil([&] { return driver.LastDatagram() == "early"; }));
  clock_.Advance(10);
  RunUntilWaiting(run, 1);
  Answer("late");
  RunUntilWaiting(run, 4);
  clock_.Advance(5);
  EXPECT_EQ(run.Finish(), "'early' 2130706433 'late' #0 #1");
}

TEST_F(ETHPortScriptObjectTest, ADatagramIsCutTo255Bytes) {
  EXPECT_EQ(test::RunScriptTask(Script("2130706433 0 '' 300 'x' pad e.SendData e.Close")), "");
  EXPECT_EQ(Receive().size(), 255u);
}

}  // namespace
}  // namespace tav
