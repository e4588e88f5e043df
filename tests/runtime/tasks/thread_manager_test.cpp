/*
 * Checks a manager whose single port thread serves a limited number of clients. A client's
 * callback runs on that thread after SetEvent or, if the client watches a file, when the file is
 * readable or hangs up. Releasing a client frees its place and, from another thread, waits for a
 * running callback to end. The tests trigger callbacks and poll atomics, since the callbacks never
 * run on the test's own thread.
 */
#include "runtime/tasks/thread_manager.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>
#include <vector>

#include "runtime/exception.h"
#include "tests/support/debug_capture.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using namespace std::chrono_literals;

TEST(ThreadManagerTest, CallbacksRunOnTheNamedPortThread) {
  TThreadManager manager("CommPortManager");
  std::atomic<bool> called{false};
  std::string thread_name;
  TThreadClient& client = manager.NewThreadClient([&](TThreadClient&) {
    // Linux limits a thread name to 15 characters and a terminating null. "CommPortManager" has
    // exactly 15, so it fits uncut.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    thread_name = name;
    // Set last: once the test sees the flag, the plain string written before it can be read
    // without a lock.
    called = true;
  });
  client.SetEvent();
  ASSERT_TRUE(test::WaitUntil([&] { return called.load(); }));
  EXPECT_EQ(thread_name, "CommPortManager");
  // The callback uses locals that are destroyed before the manager, so the client has to be
  // released while they still exist.
  client.Release();
}

TEST(ThreadManagerTest, TheSeventeenthClientIsRefused) {
  TThreadManager manager;
  std::vector<TThreadClient*> clients;
  for (size_t i = 0; i < TThreadManager::kMaxClients; ++i) {
    // Without a callback these clients do nothing but take up places.
    clients.push_back(&manager.NewThreadClient(nullptr));
  }
  try {
    manager.NewThreadClient(nullptr);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TThreadManager.NewThreadClient: maximum of clients reached");
  }
  clients.back()->Release();
  clients.back() = &manager.NewThreadClient(nullptr);  // a released place can be taken again
  for (TThreadClient* client : clients) client->Release();
}

TEST(ThreadManagerTest, AThrowingCallbackIsLoggedAndTheThreadGoesOn) {
  test::DebugCapture capture;
  TThreadManager manager("VeskServer");
  std::atomic<int> calls{0};
  TThreadClient& client = manager.NewThreadClient([&](TThreadClient&) {
    if (++calls == 1) throw Exception("receive failed");
  });
  client.SetEvent();
  ASSERT_TRUE(test::WaitUntil([&] { return calls == 1; }));
  client.SetEvent();
  ASSERT_TRUE(test::WaitUntil([&] { return calls == 2; }));
  // The second call has begun by now, so the port thread has already dealt with the exception of
  // the first.
  EXPECT_EQ(capture.Lines(),
            std::vector<std::string>{"[0002] ***ERROR: receive failed - VeskServer"});
  client.Release();
}

TEST(ThreadManagerTest, ReleaseReturnsOnlyOnceTheRunningCallbackHasEnded) {
  TThreadManager manager;
  std::atomic<bool> running{false}, ended{false};
  TThreadClient& client = manager.NewThreadClient([&](TThreadClient&) {
    running = true;
    std::this_thread::sleep_for(50ms);
    ended = true;
  });
  client.SetEvent();
  ASSERT_TRUE(test::WaitUntil([&] { return running.load(); }));
  // Called during the callback's 50 ms sleep, so the check that follows holds only if Release has
  // waited.
  client.Release();
  EXPECT_TRUE(ended);
}

TEST(ThreadManagerTest, ACallbackCanReleaseItsOwnClient) {
  TThreadManager manager;
  // Leaves exactly one place, which the client below takes. Another client can then be added only
  // after that one has been released.
  for (size_t i = 1; i < TThreadManager::kMaxClients; ++i) manager.NewThreadClient(nullptr);
  std::atomic<int> calls{0};
  TThreadClient& client = manager.NewThreadClient([&](TThreadClient& self) {
    ++calls;
    // Runs on the port thread, inside the very callback that Release would otherwise wait for, so
    // here it must return at once.
    self.Release();
  });
  client.SetEvent();
  ASSERT_TRUE(test::WaitUntil([&] { return calls == 1; }));
  // Its place is free once the port thread has let go.
  EXPECT_TRUE(test::WaitUntil([&] {
    // A refusal only means that the place is not free yet, so it is turned into false and tried
    // again.
    try {
      manager.NewThreadClient(nullptr);
      return true;
    } catch (const Exception&) {
      return false;
    }
  }));
}

// A client of a pipe's reading end.
class FileClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
  // Runs while the manager still exists, so each test releases its client first and no watched
  // file is closed here. An end set to -1 has been closed by the test already.
  void TearDown() override {
    for (int end : ends_) {
      if (end >= 0) close(end);
    }
  }
  void Write(const char* bytes) { ASSERT_GT(write(ends_[1], bytes, strlen(bytes)), 0); }

  int ends_[2] = {-1, -1};
  TThreadManager manager_;
};

TEST_F(FileClientTest, TheCallbackRunsWhileTheFileIsReadableAndWatched) {
  std::atomic<int> calls{0};
  TThreadClient& client = manager_.NewThreadClient(
      [&](TThreadClient& self) {
        char byte;
        EXPECT_EQ(read(ends_[0], &byte, 1), 1);
        // One byte is still in the pipe, so the file stays readable. Unless it stopped watching,
        // the port thread would call again at once.
        if (++calls == 1) self.SetWatchFile(false);
      },
      ends_[0]);
  Write("ab");
  ASSERT_TRUE(test::WaitUntil([&] { return calls == 1; }));
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(calls, 1);  // the second byte waits while the file is not watched
  client.SetWatchFile(true);
  client.SetEvent();
  ASSERT_TRUE(test::WaitUntil([&] { return calls == 2; }));
  client.Release();
}

TEST_F(FileClientTest, AFileThatHangsUpIsNoLongerWatched) {
  std::atomic<int> calls{0};
  TThreadClient& client = manager_.NewThreadClient([&](TThreadClient&) { ++calls; }, ends_[0]);
  // With no writer left, the reading end reports a hang-up, and would go on reporting it for as
  // long as it is watched.
  close(ends_[1]);
  // Keeps TearDown from closing the same number twice, when it might already stand for another
  // file.
  ends_[1] = -1;
  ASSERT_TRUE(test::WaitUntil([&] { return calls == 1; }));  // for the hang-up
  EXPECT_FALSE(client.WatchesFile());
  client.SetEvent();  // a call of its own: a line still watched would have called in between
  ASSERT_TRUE(test::WaitUntil([&] { return calls >= 2; }));
  EXPECT_EQ(calls, 2);
  client.Release();
}

}  // namespace
}  // namespace tav
