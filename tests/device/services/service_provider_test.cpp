/*
 * Drives a service provider step by step through its work: jobs, client requests, waits and
 * updates. Clients and jobs queue up, and the provider's task serves one at a time; a client keeps
 * its turn until it releases, while a job runs once and is then freed unless its handler keeps it.
 * Updates asked for by brackets or by the current client run between turns. Handlers write to
 * log_, and what they raise arrives in shown_ as message boxes, so the tests compare the order of
 * both.
 */
#include "device/services/service_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "device/services/service_client_pool.h"
#include "device/services/service_job.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/tasks/kx_clock.h"
#include "tests/support/message_of.h"
#include "tests/support/pump.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

using testing::ElementsAre;

// A job that counts its freeing.
class TCountedJob : public TServiceJob {
 public:
  // The job stores references to the counter and the log, so both must outlive it. With keep set,
  // its handler asks the provider not to free it.
  TCountedJob(int& freed, std::vector<std::string>& log, bool keep = false) : freed_(freed) {
    OnExecute = [&log, keep](TServiceJob&, bool& free_after_execute) {
      log.push_back("job");
      if (keep) free_after_execute = false;
    };
  }
  // Counting in the destructor shows whether the provider freed the job, and that it did so once.
  ~TCountedJob() override { ++freed_; }

 private:
  int& freed_;
};

class ServiceProviderTest : public testing::Test {
 protected:
  ServiceProviderTest() {
    // Exceptions from handlers end in a message dialog. Collecting the texts here keeps the tests
    // from opening one and lets them be compared.
    SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
      shown_.push_back(text);
      return 0;
    });
    // Lets the provider's task take its first steps, so that a test starts with nothing ready.
    RunReady();
  }
  // The handler captures this fixture, so it must be gone before the fixture is.
  ~ServiceProviderTest() override { SetMessageDlgHandler(nullptr); }

  int RunReady() {
    int steps = 0;
    // The bound ends the loop for a client that neither waits nor releases, as it would keep the
    // task ready forever.
    for (; main_.Scheduler().ReadyCount() > 0 && steps < 1000; ++steps) main_.Scheduler().RunStep();
    return steps;
  }
  // A client that logs its turn under name and releases it at once.
  void ServeOnce(TServiceClient& client, const std::string& name) {
    // The name is captured by value, because the handler runs long after this call has returned.
    client.OnRequest = [this, name](TServiceClient& c) {
      log_.push_back(name);
      c.Release();
    };
    client.Connect(provider_);
  }

  test::ScopedMainScheduler main_;  // first: the provider's task goes before it
  // Declared before provider_, so the lists still exist while the provider is being destroyed.
  std::vector<std::string> log_;
  std::vector<std::string> shown_;  // message boxes
  TServiceProvider provider_;
};

TEST_F(ServiceProviderTest, AJobQueuedFirstRunsBeforeTheClientsWhichFollowInOrder) {
  int freed = 0;
  TServiceClient first, second;
  ServeOnce(first, "first");
  ServeOnce(second, "second");
  (new TCountedJob(freed, log_))->Execute(provider_);
  // Requested in the reverse of the connecting order, which shows that the queue follows the
  // requests and not the connections.
  second.Request();
  first.Request();
  RunReady();
  EXPECT_THAT(log_, ElementsAre("job", "second", "first"));
  EXPECT_EQ(freed, 1);
  EXPECT_FALSE(second.Pending());
  EXPECT_EQ(provider_.State(), psIdle);
}

TEST_F(ServiceProviderTest, AServedClientIsCalledAtEveryStepUntilItReleases) {
  TServiceClient client;
  int calls = 0;
  client.OnRequest = [&](TServiceClient& c) {
    // The first two calls return without releasing, so the client stays current and is called
    // again; the third ends its turn.
    if (++calls == 3) c.Release();
  };
  client.Connect(provider_);
  client.Request();
  EXPECT_TRUE(client.Pending());
  RunReady();
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(client.Pending());
  // Release ends the request and keeps the connection, so the client could request again.
  EXPECT_TRUE(client.IsConnected());
}

TEST_F(ServiceProviderTest, AWaitingClientIsServedAgainNoEarlierThanItsTime) {
  TServiceClient client;
  std::vector<int64_t> served;
  client.OnRequest = [&](TServiceClient& c) {
    served.push_back(KxGetMilliseconds());
    if (served.size() == 1) {
      // Ends this turn's calls for at least 50 ms but keeps the client current.
      c.Wait(50);
    } else {
      c.Release();
    }
  };
  client.Connect(provider_);
  client.Request();
  RunReady();
  EXPECT_EQ(provider_.State(), psClientWaiting);
  // A waiting provider is not ready, so RunReady returned at once and time has to pass in
  // PumpUntil.
  EXPECT_EQ(main_.Scheduler().ReadyCount(), 0);
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return served.size() == 2; }));
  // Only the lower bound is tested; a busy machine may serve the client later.
  EXPECT_GE(served[1] - served[0], 50);
}

TEST_F(ServiceProviderTest, ContinueServesTheWaitingClientAtTheNextStep) {
  TServiceClient client;
  int calls = 0;
  client.OnRequest = [&](TServiceClient& c) {
    // An endless wait, so the second call can come from Continue alone and not from a timer. The
    // second call neither waits nor releases, which leaves the release to the end of the test.
    if (++calls == 1) c.Wait(KxInfinite);
  };
  client.Connect(provider_);
  client.Request();
  RunReady();
  EXPECT_EQ(calls, 1);
  client.Continue();
  main_.Scheduler().RunStep();
  EXPECT_EQ(calls, 2);
  client.Release();
}

TEST_F(ServiceProviderTest, TheEndOfAWaitAfterReleaseChangesNothing) {
  TServiceClient first, second;
  // This client does not release itself; the test does so while the 20 ms are still running.
  first.OnRequest = [](TServiceClient& c) { c.Wait(20); };
  second.OnRequest = [&](TServiceClient& c) {
    log_.push_back("second");
    c.Wait(KxInfinite);
  };
  first.Connect(provider_);
  second.Connect(provider_);
  first.Request();
  second.Request();
  RunReady();
  const int64_t released = KxGetMilliseconds();
  // Frees the place for the second client, which then begins its own endless wait.
  first.Release();
  RunReady();
  EXPECT_THAT(log_, ElementsAre("second"));
  // Lets more than 40 ms pass, well beyond the end of the first client's wait of 20 ms.
  ASSERT_TRUE(
      test::PumpUntil(main_.Scheduler(), [&] { return KxGetMilliseconds() > released + 40; }));
  // If the old timer still counted, it would end the second client's wait and log "second" twice.
  EXPECT_EQ(provider_.State(), psClientWaiting);
  EXPECT_EQ(provider_.CurrentClient(), &second);
  EXPECT_THAT(log_, ElementsAre("second"));
  second.Release();
}

TEST_F(ServiceProviderTest, AQueuedClientThatReleasesIsNeverServed) {
  TServiceClient first, second;
  ServeOnce(first, "first");
  ServeOnce(second, "second");
  first.Request();
  second.Request();
  // Released while still in the queue: the request is withdrawn and its handler is not called.
  second.Release();
  RunReady();
  EXPECT_THAT(log_, ElementsAre("first"));
}

TEST_F(ServiceProviderTest, NestedBracketsGiveOneUpdateTheLastConnectedClientFirst) {
  TServiceClient a, b, c;
  for (auto [client, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}}) {
    // The text is copied into a string of the handler's own.
    client->OnUpdate = [this, name = std::string(name)](TServiceClient&) { log_.push_back(name); };
    client->Connect(provider_);
  }
  provider_.OnUpdate = [this](TServiceProvider&) { log_.push_back("provider"); };
  provider_.BeginUpdate();
  provider_.BeginUpdate();
  // Brings the depth from 2 to 1, so no update is due yet; the second call brings it to 0 and
  // makes one pending.
  provider_.EndOfUpdate();
  RunReady();
  EXPECT_TRUE(log_.empty());
  provider_.EndOfUpdate();
  EXPECT_TRUE(provider_.UpdatePending());
  RunReady();
  // Clients are told in the reverse of their connecting order, and the provider's own handler
  // comes last.
  EXPECT_THAT(log_, ElementsAre("c", "b", "a", "provider"));
  EXPECT_FALSE(provider_.UpdatePending());
}

TEST_F(ServiceProviderTest, NoBracketOpensDuringTheUpdateProcedure) {
  // Raises inside the update. The provider catches it and shows the text as a message box.
  provider_.OnUpdate = [](TServiceProvider& provider) { provider.BeginUpdate(); };
  provider_.BeginUpdate();
  provider_.EndOfUpdate();
  RunReady();
  EXPECT_THAT(shown_,
              ElementsAre("TServiceProvider.BeginUpdate: not allowed during update procedure"));
  // The ban must end with the update even though that update failed; otherwise this call would
  // throw here.
  provider_.BeginUpdate();  // afterwards again
  provider_.EndOfUpdate();
}

TEST_F(ServiceProviderTest, TheStepThatTakesAPendingUpdateRunsIt) {
  provider_.OnUpdate = [this](TServiceProvider&) { log_.push_back("update"); };
  provider_.BeginUpdate();
  provider_.EndOfUpdate();
  // A single step both takes the pending update and runs it, so the provider never rests between
  // the two with the ban in force.
  main_.Scheduler().RunStep();
  EXPECT_THAT(log_, ElementsAre("update"));
  // Must be accepted, as no update is running between two steps; the empty shown_ confirms it.
  provider_.BeginUpdate();  // another task's bracket, between the provider's steps
  provider_.EndOfUpdate();
  RunReady();
  EXPECT_THAT(log_, ElementsAre("update", "update"));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ServiceProviderTest, AnUpdateAskedForInATurnRunsBeforeTheNextQueuedClient) {
  TServiceClient first, second;
  first.OnRequest = [this](TServiceClient& c) {
    log_.push_back("first");
    // Asked for after the second client had queued, yet the update goes first: pending updates are
    // taken before the next client.
    c.UpdateRequest();
    c.Release();
  };
  first.Connect(provider_);
  ServeOnce(second, "second");
  provider_.OnUpdate = [this](TServiceProvider&) { log_.push_back("update"); };
  first.Request();
  second.Request();
  RunReady();
  EXPECT_THAT(log_, ElementsAre("first", "update", "second"));
}

TEST_F(ServiceProviderTest, AClientThatDisconnectsInItsUpdateHarmsNoOther) {
  TServiceClient a, b, c;
  a.OnUpdate = [this](TServiceClient&) { log_.push_back("a"); };
  b.OnUpdate = [this](TServiceClient& self) {
    log_.push_back("b");
    // Takes b out of the list while the provider is walking through it from c to a. The walk must
    // still reach a.
    self.Disconnect();
  };
  c.OnUpdate = [this](TServiceClient&) { log_.push_back("c"); };
  for (TServiceClient* client : {&a, &b, &c}) client->Connect(provider_);
  provider_.BeginUpdate();
  provider_.EndOfUpdate();
  RunReady();
  EXPECT_THAT(log_, ElementsAre("c", "b", "a"));
  EXPECT_FALSE(b.IsConnected());
  EXPECT_EQ(provider_.GetClientCount(), 2);
}

TEST_F(ServiceProviderTest, AJobKeptByItsHandlerLivesOnAndRunsAgain) {
  int freed = 0;
  // The last argument makes the handler keep the job, so the provider does not free it.
  auto* job = new TCountedJob(freed, log_, true);
  job->Execute(provider_);
  RunReady();
  EXPECT_EQ(freed, 0);
  EXPECT_FALSE(job->Pending());
  // Allowed because the job stopped being pending once it had run; queuing a pending job again
  // would raise.
  job->Execute(provider_);
  RunReady();
  EXPECT_THAT(log_, ElementsAre("job", "job"));
  // A job kept by its handler belongs to the caller again.
  delete job;
}

TEST_F(ServiceProviderTest, AJobTheServiceRunsItselfIsFreedAfter) {
  int freed = 0;
  std::vector<int32_t> codes;
  provider_.OnExecuteJob = [&](TServiceJob& job, bool& handled) {
    codes.push_back(job.Code);
    // Tells the provider that the job is done, so the job's own OnExecute is skipped.
    handled = true;
  };
  // Keep is set on purpose: the wish is expressed in OnExecute, which does not run here, so the
  // provider frees the job after all.
  auto* job = new TCountedJob(freed, log_, true);
  job->Code = 2;
  job->Execute(provider_);
  RunReady();
  EXPECT_THAT(codes, ElementsAre(2));
  EXPECT_TRUE(log_.empty());  // not its own OnExecute
  EXPECT_EQ(freed, 1);
}

TEST_F(ServiceProviderTest, WhatHandlersRaiseIsShownOnceAndTheProviderGoesOn) {
  TServiceClient raising, next;
  // Raises without releasing. The provider has to end the turn itself, or the next client would
  // wait forever.
  raising.OnRequest = [](TServiceClient&) { throw Exception("turn failed"); };
  raising.OnUpdate = [](TServiceClient&) { throw Exception("update failed"); };
  raising.Connect(provider_);
  ServeOnce(next, "next");
  auto* job = new TServiceJob;
  job->OnExecute = [](TServiceJob&, bool&) { throw Exception("job failed"); };
  job->Execute(provider_);
  raising.Request();
  next.Request();
  provider_.BeginUpdate();
  provider_.EndOfUpdate();
  RunReady();
  // The update was asked for first and runs when the provider is idle first.
  EXPECT_THAT(shown_, ElementsAre("update failed", "job failed", "turn failed"));
  EXPECT_THAT(log_, ElementsAre("next"));
  // The failed turn dropped the request, and the queue went on to the next client.
  EXPECT_FALSE(raising.Pending());
  EXPECT_EQ(provider_.State(), psIdle);
}

TEST_F(ServiceProviderTest, APooledClientGoesBackToThePoolByItsRelease) {
  // Takes a client from the shared pool, connects it and requests its turn, all in one call.
  TServiceClient& client = provider_.RequestPooled([this](TServiceClient& c) {
    log_.push_back("pooled");
    c.Release();
  });
  // Counted while the client is out, so its return must raise the number by exactly one.
  const int32_t free_while_used = ServiceClientPool.FreeCount();
  EXPECT_EQ(client.Pool(), &ServiceClientPool);
  EXPECT_EQ(provider_.GetClientCount(), 1);
  RunReady();
  EXPECT_THAT(log_, ElementsAre("pooled"));
  EXPECT_EQ(provider_.GetClientCount(), 0);
  EXPECT_FALSE(client.IsConnected());
  // A pooled client goes back without its handler, so the next user does not inherit it.
  EXPECT_FALSE(client.OnRequest);
  EXPECT_EQ(client.Pool(), nullptr);
  EXPECT_EQ(ServiceClientPool.FreeCount(), free_while_used + 1);
  EXPECT_EQ(&ServiceClientPool.GetServiceClient(), &client);  // reused
  // The pool is shared by the whole program, so the client taken for the comparison is handed
  // back.
  ServiceClientPool.PutServiceClient(client);
}

TEST_F(ServiceProviderTest, OnlyTheServedClientIsNotified) {
  TServiceClient served, queued;
  int notified = 0;
  // Does nothing, so the client stays current after its first step and can be notified.
  served.OnRequest = [](TServiceClient&) {};
  for (TServiceClient* client : {&served, &queued}) {
    client->OnNotify = [&, client](TDeviceService*, TServiceClient& c) {
      EXPECT_EQ(&c, client);
      EXPECT_EQ(&c, &served);
      ++notified;
    };
    client->Connect(provider_);
    client->Request();
  }
  // Both clients are merely queued before the first step; without a current client the
  // notification goes nowhere.
  provider_.NotifyCurrentClient(nullptr);
  EXPECT_EQ(notified, 0);
  main_.Scheduler().RunStep();
  provider_.NotifyCurrentClient(nullptr);
  EXPECT_EQ(notified, 1);
  // Disconnecting the current client also ends its turn, so the provider is left without one.
  served.Disconnect();
  EXPECT_EQ(provider_.CurrentClient(), nullptr);
  queued.Release();
}

TEST_F(ServiceProviderTest, FreeingTheProviderDisconnectsItsClientsAndFreesItsJobs) {
  int freed = 0;
  TServiceClient client, left;
  client.OnProviderGone = [this](TServiceClient& gone) {
    // Records the state at the moment of the call: the client must already be disconnected when it
    // hears that the provider is gone.
    log_.push_back(gone.IsConnected() ? "gone, connected" : "gone");
  };
  left.OnProviderGone = [this](TServiceClient&) { log_.push_back("left"); };
  auto provider = std::make_unique<TServiceProvider>();
  client.Connect(*provider);
  client.Request();
  left.Connect(*provider);
  // Having left before the provider is freed, this client must not be told.
  left.Disconnect();
  (new TCountedJob(freed, log_))->Execute(*provider);
  TServiceClient& pooled = provider->RequestPooled(nullptr);
  provider.reset();
  EXPECT_EQ(log_, std::vector<std::string>{"gone"});
  EXPECT_FALSE(client.IsConnected());
  EXPECT_FALSE(client.Pending());
  EXPECT_FALSE(pooled.IsConnected());
  // The reference stays valid, as the client belongs to the pool and not to the provider.
  EXPECT_EQ(pooled.Pool(), nullptr);  // back in the pool
  EXPECT_EQ(freed, 1);
}

TEST_F(ServiceProviderTest, MisuseRaisesTheProvidersTexts) {
  TServiceClient connected, unconnected, other;
  connected.OnRequest = [](TServiceClient&) {};
  connected.Connect(provider_);
  other.Connect(provider_);
  auto* job = new TServiceJob;  // the provider frees it
  // A separate pool that has given out no client, so it must refuse the one offered to it.
  TServiceClientPool pool;
  const struct {
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {[&] { connected.Connect(provider_); }, "TServiceClient.Connect: client already connected"},
      {[&] { provider_.ClientConnect(connected); },
       "TServiceProvider.ClientConnect: client already connected"},
      {[&] { unconnected.Request(); }, "TServiceClient.Request: client isn't connected"},
      {[&] { unconnected.Wait(1); }, "TServiceClient.Wait: client isn't connected"},
      {[&] { unconnected.Continue(); }, "TServiceClient.Continue: client isn't connected"},
      {[&] { unconnected.Release(); }, "TServiceClient.Release: client isn't connected"},
      {[&] { unconnected.UpdateRequest(); },
       "TServiceClient.UpdateRequest: client isn't connected"},
      {[&] { other.Request(); }, "TServiceProvider.ClientRequest: request already pending"},
      {[&] { other.Wait(1); }, "TServiceProvider.ClientContinue: client isn't current client"},
      {[&] { other.Continue(); }, "TServiceProvider.ClientContinue: client isn't current client"},
      {[&] { connected.Continue(); },
       "TServiceProvider.ClientContinue: wrong state for this operation"},
      {[&] { other.UpdateRequest(); },
       "TServiceProvider.ClientUpdateRequest: client isn't current client"},
      {[&] { provider_.EndOfUpdate(); },
       "TServiceProvider.EndOfUpdate: missing previous BeginUpdate"},
      {[&] { job->Execute(provider_); }, "TServiceProvider.JobExecute: request already pending"},
      {[&] { pool.PutServiceClient(other); },
       "TServiceClientPool.PutServiceClient: client not from this pool"},
  };
  // Builds the state the table relies on: one client being served, the other client and the job
  // queued behind it. Each case then breaks one rule, such as continuing a client that is served
  // and not waiting.
  connected.Request();
  main_.Scheduler().RunStep();  // connected is served
  ASSERT_EQ(provider_.CurrentClient(), &connected);
  other.Request();
  job->Execute(provider_);
  // The cases share this state, so each relies on the refusals before it having changed nothing.
  for (const auto& c : cases) EXPECT_EQ(test::MessageOf(c.action), c.message);
  // Puts the client into its wait; a second Wait is then refused, since it is valid only while the
  // client is being served.
  connected.Wait(KxInfinite);
  EXPECT_EQ(test::MessageOf([&] { connected.Wait(1); }),
            "TServiceProvider.ClientContinue: wrong state for this operation");
}

}  // namespace
}  // namespace tav
