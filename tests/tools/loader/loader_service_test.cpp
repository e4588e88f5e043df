/*
 * Runs jobs through the loader service of a logged-in device and checks what reaches the simulated
 * drive and what the dialog shows. A client connects to the service and passes Execute a callback;
 * the service calls it while the main scheduler is pumped, and each call gives one command, such
 * as SetData, Finish or Abort. The job is over when the client's state is lcIdle again, either by
 * such a command or by an error, whose text goes to the dialog's list box. Buffers and counters
 * that a callback captures therefore have to outlive the pumping.
 */
#include "tools/loader/loader_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/device/vesk/vesk_service_fixture.h"
#include "tests/support/pump.h"
#include "tools/loader/vesk_command_plugin.h"

namespace tav {
namespace {

// The expected error text below spells this address as 090000h, so the two change together.
constexpr uint32_t kJobAddress = 0x90000;

// A job that hands over the records, each at the next 512-byte boundary, then Finish.
class RecordsJob {
 public:
  explicit RecordsJob(std::vector<std::string> records) : records_(std::move(records)) {}

  // One command per call: for {"ABCD", "EF"} the first call selects the plug-in and hands over
  // ABCD at 0x90000, the second EF at 0x90200, and the third finishes.
  void operator()(TLoaderClient& client) {
    if (next_ == 0) client.SetPlugin("WriteFlash");
    if (next_ == records_.size()) return client.Finish();
    std::string& record = records_[next_];
    // next_ advances inside the address argument. The record was bound before, so the order in
    // which the arguments are evaluated does not matter.
    client.SetData(kJobAddress + 512 * static_cast<uint32_t>(next_++), record.data(), false,
                   static_cast<uint32_t>(record.size()));
  }

 private:
  std::vector<std::string> records_;
  // Index of the record for the next call; it equals records_.size() once the records are used up.
  size_t next_ = 0;
};

class LoaderServiceTest : public testing::Test, public test::VeskServiceFixture {
 protected:
  LoaderServiceTest() {
    // Registered before a login, so that GetService finds the service on the device.
    manager_.RegisterDeviceService("LoaderService", ServiceClassOf<TLoaderService>());
  }

  TLoaderService& Loader(TDevice& device) {
    return dynamic_cast<TLoaderService&>(device.GetService("LoaderService"));
  }
  // Logged in as SERVICE, whose password the drive keeps in parameter 0CC5.
  TLoaderService& Online() {
    line_.drive.Memory().SetParameter(0x0CC5, "service");
    TDevice& device = Login("SERVICE", "service", {}, "Loader");
    // EXPECT rather than ASSERT, as a fatal assertion needs a function that returns void.
    EXPECT_TRUE(Vesk(device).IsOnline());
    return Loader(device);
  }

  // Steps the main scheduler until the client's job has ended.
  bool JobEnds(const TLoaderClient& client) {
    return test::PumpUntil(main_.Scheduler(), [&] { return client.State() == lcIdle; }, 10000);
  }
  std::vector<std::string> Log(TLoaderService& service) {
    std::vector<std::string> lines;
    const TStrings& items = service.Dialog().ListBox->Items();
    for (int i = 0; i < items.Count(); ++i) lines.push_back(items[i]);
    return lines;
  }
};

TEST_F(LoaderServiceTest, AJobWritesItsRecordsAndTheDialogShowsIt) {
  TLoaderService& service = Online();
  TLoaderClient client;
  client.SetCaption("Load Hex-File");
  client.Connect(service);
  RecordsJob job({"ABCD", "EF"});
  // Wraps job by reference, so the calls advance this object's next_ and not that of a copy.
  client.Execute([&](TLoaderClient& c) { job(c); });
  // Stops while the job is still running, since the button reads "Abort" only until the job has
  // ended.
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return client.State() == lcCurrent; }));
  EXPECT_TRUE(service.Dialog().Visible());
  EXPECT_EQ(service.Dialog().Caption(), "Load Hex-File");
  EXPECT_EQ(service.Dialog().Button->Caption(), "Abort");
  ASSERT_TRUE(JobEnds(client));
  EXPECT_EQ(service.Dialog().Button->Caption(), "Close");
  EXPECT_EQ(line_.drive.Memory().Flash(kJobAddress, 4), "ABCD");
  EXPECT_EQ(line_.drive.Memory().Flash(kJobAddress + 512, 2), "EF");
  EXPECT_TRUE(Log(service).empty());
}

TEST_F(LoaderServiceTest, WaitingClientsAreServedInConnectionOrder) {
  TLoaderService& service = Online();
  TLoaderClient first, second, third;
  for (TLoaderClient* client : {&first, &second, &third}) client->Connect(service);
  std::vector<std::string> served;
  const auto job = [&](const char* name) {
    // Captures name by value, because the outer lambda's parameter is gone by the time the job is
    // served.
    return [&served, name](TLoaderClient& c) {
      served.push_back(name);
      c.Finish();
    };
  };
  first.Execute(job("first"));
  // Third asks before second, yet is served after it: the order of Connect decides, not that of
  // Execute.
  third.Execute(job("third"));
  second.Execute(job("second"));
  ASSERT_TRUE(JobEnds(first) && JobEnds(second) && JobEnds(third));
  EXPECT_EQ(served, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(LoaderServiceTest, ErrorsOfAServedJobEndItWithTheirText) {
  struct Case {
    const char* name;
    std::function<void(TLoaderClient&)> job;
    std::vector<std::string> log;
  };
  // Each log holds just its own case's line although the client and dialog are reused, so a new
  // job must start with an empty list box.
  const std::vector<Case> cases = {
      {"no command", [](TLoaderClient&) {}, {"*** ERROR: missing client action ***"}},
      {"no plug-in",
       [](TLoaderClient& c) { c.SetData(kJobAddress, nullptr, false, 0); },
       {"*** ERROR: no plugin selected ***"}},
      {"unknown plug-in",
       [](TLoaderClient& c) { c.SetPlugin("Nowhere"); },
       {"TLoaderService.SetCurrentPlugin: plugin Nowhere not found"}},
      {"two commands",
       [](TLoaderClient& c) {
         c.Finish();
         c.Abort();
       },
       {"TLoaderClient.Abort: only one command allowed in callback method"}},
  };
  TLoaderService& service = Online();
  TLoaderClient client;
  client.Connect(service);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    client.Execute([&](TLoaderClient& cl) {
      ++calls;
      c.job(cl);
    });
    ASSERT_TRUE(JobEnds(client));
    EXPECT_EQ(calls, 1);  // never called again for that job
    EXPECT_EQ(Log(service), c.log);
  }
}

TEST_F(LoaderServiceTest, AFailedBlockLogsThePluginErrorAndTheResult) {
  TLoaderService& service = Online();
  // Refuses the second request with code 32h, giving status 5; the 600 bytes need more than one
  // telegram.
  line_.drive.SetRefusedAt(0x32, 2, 5);
  TLoaderClient client;
  client.Connect(service);
  std::string record(600, 'x');
  int calls = 0;
  client.Execute([&](TLoaderClient& c) {
    if (calls++ == 0) c.SetPlugin("WriteFlash");
    // The job never gives Finish, so only the plug-in's error can end it.
    c.SetData(kJobAddress, record.data(), false, static_cast<uint32_t>(record.size()));
  });
  ASSERT_TRUE(JobEnds(client));
  EXPECT_EQ(Log(service),
            (std::vector<std::string>{
                "*** ERROR: plugin error ***",
                "The flash of BOX1 on COM1 could not be written at 090000h: Vesk error: 5 (the "
                "drive refused it)"}));
  EXPECT_EQ(calls, 1);
}

TEST_F(LoaderServiceTest, TheDialogsButtonRequestsAnAbortThenClosesTheDialog) {
  TLoaderService& service = Online();
  TLoaderClient client;
  client.Connect(service);
  bool aborted = false;
  std::string word = "AB";
  uint32_t address = 0x1000;
  client.Execute([&](TLoaderClient& c) {
    // Clicking the button merely raises this request; the job ends because the callback answers it
    // with Abort. The return keeps the call to one command.
    if (c.AbortRequest()) {
      aborted = true;
      return c.Abort();
    }
    if (address == 0x1000) c.SetPlugin("WriteMemory");
    c.SetActionText("working");
    c.SetData(address, word.data(), false, 2);  // a job without end
    address += 2;
  });
  // Waits until the callback has run once, so that the click meets a running job.
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] {
    return service.Dialog().EdAction->Text() == "working";
  }));
  service.Dialog().Button->Click();
  ASSERT_TRUE(JobEnds(client));
  EXPECT_TRUE(aborted);
  service.Dialog().Button->Click();
  EXPECT_FALSE(service.Dialog().Visible());
}

TEST_F(LoaderServiceTest, AVeskCommandRecordComesBackWithItsResult) {
  TLoaderService& service = Online();
  // The low byte comes first: 34 12 is read as 0x1234.
  line_.drive.Memory().SetRam(0x100, "\x34\x12");
  TLoaderClient client;
  client.Connect(service);
  TVeskCommandRecord record;
  record.command_type = vcGetWord;
  record.address = 0x100;
  bool sent = false;
  client.Execute([&](TLoaderClient& c) {
    if (sent) return c.Finish();
    c.SetPlugin("VeskCommand");
    // The plug-in writes result and data back into this very record, so it must live until the job
    // has ended.
    c.SetData(0, &record, false, sizeof record);
    sent = true;
  });
  ASSERT_TRUE(JobEnds(client));
  EXPECT_EQ(record.result, 0);
  EXPECT_EQ(record.data, 0x1234u);
}

TEST_F(LoaderServiceTest, OfflineAJobEndsAtOnceWithTheNotFoundText) {
  TLoaderService& service = Loader(Login("GUEST", "", {}, "LoaderOffline"));
  TLoaderClient client;
  client.Connect(service);
  client.Execute([](TLoaderClient& c) { c.SetPlugin("WriteFlash"); });
  ASSERT_TRUE(JobEnds(client));
  EXPECT_EQ(Log(service),
            std::vector<std::string>{"TLoaderService.SetCurrentPlugin: plugin WriteFlash not found"});
}

TEST_F(LoaderServiceTest, ClientOperationsOutOfPlaceRaise) {
  TLoaderService& service = Online();
  TLoaderClient client;
  EXPECT_THROW(client.Execute([](TLoaderClient&) {}), Exception);
  client.Connect(service);
  EXPECT_THROW(client.Connect(service), Exception);
  EXPECT_THROW(client.Finish(), Exception);
  EXPECT_THROW(client.SetProgress(5), Exception);
  // Without pumping, this job is still pending at the next Execute, which must raise and leave it
  // able to end normally.
  client.Execute([](TLoaderClient& c) { c.Finish(); });
  EXPECT_THROW(client.Execute([](TLoaderClient&) {}), Exception);
  ASSERT_TRUE(JobEnds(client));
}

}  // namespace
}  // namespace tav
