/*
 * Checks what the oscilloscope service reads from the drive when it starts, which setups it makes
 * from that, and how it ends up when the drive has no usable oscilloscope, answers badly or is
 * offline. The order matters: a test first prepares the simulated drive, then opens the device,
 * whose start sends the requests, and only then looks at the service. ScopeTrace then holds the
 * requests of that start. Refused services are also asked to start a setup, to see the reason they
 * raise.
 */
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "device/model/model_item.h"
#include "scope/osci_manager.h"
#include "scope/service/osci_data_interface.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "tests/scope/scope_fixture.h"
#include "tests/sim/scope_waveforms.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Opens no drive by itself, since what the tests prepare on the simulator has to be in place
// before the start reads it.
class OsciServiceStartupTest : public test::ScopeFixture {
 protected:
  // The error lines of the debug log that name the oscilloscope.
  Strings ScopeErrors() const {
    // The log is shared with the other services of the drive, so the lines are narrowed down to
    // those of the oscilloscope.
    Strings errors;
    for (const std::string& line : LinesOf("[0002] ***ERROR: ")) {
      if (line.find("oscilloscope") != std::string::npos) errors.push_back(line);
    }
    return errors;
  }
  // What a setup's start raises, the setup left idle; empty when it starts.
  std::string StartRefusal(TOsciService& service) {
    // Adds a setup to the service that stays in its list, so a test that counts the setups has to
    // do so first.
    TOsciClient& setup = NewSetup(service, "Refused", 100, 1);
    try {
      setup.Start();
    } catch (const std::exception& e) {
      // A refused start must not leave a request behind that the service would take up later.
      EXPECT_FALSE(setup.RequestPending);
      EXPECT_EQ(setup.State, ocsIdle);
      return e.what();
    }
    return "";
  }
  Strings SetupNames(TOsciService& service) const {
    Strings names;
    for (int32_t i = 0; i < service.GetClientCount(); ++i)
      names.push_back(service.GetClient(i).Name);
    return names;
  }
};

// How the start ends by the drive's oscilloscope version.
struct TVersionCase {
  // Also the name of the test instance, so it has to be unique and alphanumeric.
  const char* name;
  uint16_t version;
  TServiceStatus status;
  // Whether the service's item shows in the model tree; a service that is not available hides it.
  bool visible;
  Strings setups;
  // The whole trace of the start, in order.
  Strings requests;
};

std::ostream& operator<<(std::ostream& out, const TVersionCase& c) { return out << c.name; }

class OsciServiceVersionTest : public OsciServiceStartupTest,
                               public testing::WithParamInterface<TVersionCase> {};

TEST_P(OsciServiceVersionTest, TheVersionDecidesWhatIsReadAtStart) {
  const TVersionCase& c = GetParam();
  sim::DriveScope::Description description;
  description.version = c.version;
  // Has to come before OpenScope, which reads the version during the start.
  DriveScope().SetDescription(description);
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  TOsciService& service = Scope(device);
  EXPECT_EQ(service.GetServiceStatus(), c.status);
  EXPECT_EQ(service.ModelItem().GetVisible(), c.visible);
  EXPECT_EQ(SetupNames(service), c.setups);
  EXPECT_EQ(ScopeTrace(), c.requests);
}

// Version 21h is asked one thing more than 13h and 20h, "84 42 0F". The unknown 16h still gets
// both first reads but ends without a setup and with its item hidden.
INSTANTIATE_TEST_SUITE_P(
    Table, OsciServiceVersionTest,
    testing::Values(TVersionCase{"V13", 0x13, ssStarted, true, {"Default"}, {"84 22", "84 21"}},
                    TVersionCase{"V20", 0x20, ssStarted, true, {"Default"}, {"84 22", "84 21"}},
                    TVersionCase{
                        "V21", 0x21, ssStarted, true, {"Default"}, {"84 22", "84 21", "84 42 0F"}},
                    TVersionCase{"V16", 0x16, ssNotAvailable, false, {}, {"84 22", "84 21"}}),
    [](const testing::TestParamInfo<TVersionCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(OsciServiceStartupTest, AnUnknownVersionIsNamedInTheDebugLog) {
  sim::DriveScope::Description description;
  description.version = 0x16;
  DriveScope().SetDescription(description);
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  // The version stands in hexadecimal in the message: 0x16 shows as 16, not as 22.
  EXPECT_EQ(ScopeErrors(),
            Strings{"Unknown oscilloscope version (16)! The oscilloscope service can not be "
                    "started!"});
  EXPECT_EQ(StartRefusal(Scope(device)),
            "The oscilloscope of BOX1 on COM1 cannot record: the service is not available on this "
            "drive.");
}

TEST_F(OsciServiceStartupTest, TheDefaultSetupTakesTheModulesInformation) {
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  TOsciService& service = Scope(device);
  // The first setup is the one made by the start, as the test creates none.
  const TOsciClient& setup = service.GetClient(0);
  EXPECT_EQ(setup.Settings->NrOfSamples, 200);
  EXPECT_TRUE(setup.Settings->GetChannel(0).ChannelOn);
  EXPECT_EQ(setup.Settings->GetChannel(0).VarCaption, "Ramp");
  EXPECT_EQ(setup.Settings->GetChannel(0).DirCaption, "Scope");
  EXPECT_EQ(setup.Settings->GetChannel(0).VarUPID, sim::kRampUPID);
  EXPECT_EQ(setup.Settings->GetTrigger(0).VarCaption, "Square");
  EXPECT_EQ(setup.Settings->GetTrigger(0).VarSize, 4);
  EXPECT_DOUBLE_EQ(service.GetIncrTime(), 0.0005);
  EXPECT_EQ(setup.ModelItem->Caption(), "Default");
  EXPECT_EQ(setup.ModelItem->Parent(), &service.ModelItem());
  EXPECT_EQ(service.ModelItem().Caption(), "Oscilloscopes");
  EXPECT_EQ(Modules(device).DataInterfaces().FindDataInterface("Oscilloscope"),
            &service.DataInterface());
}

// The drive's setup read at start: channel 1 records the ramp, channel 2 a parameter that no
// variable has, triggers A and B are on.
class OsciServiceReadOutTest : public OsciServiceStartupTest {
 protected:
  // Runs before the test opens the device, so the start finds these settings in the drive.
  OsciServiceReadOutTest() {
    DriveScope().SetChannel(0, sim::kRampUPID, 2);
    DriveScope().SetChannel(1, 0x2222, 2);
    // Divider 2, delay -20 and 200 samples; the negative delay is a pretrigger of 20 samples.
    DriveScope().SetTiming(2, -20, 200);
    DriveScope().SetTriggerMode(4);
    // The event byte has 80h added for a trigger that is on: 90h is read as the event 10h, and 88h
    // below as 08h.
    DriveScope().SetTrigger(0, 0x90, sim::kSquareUPID, 1000, 4);
    DriveScope().SetTrigger(1, 0x88, sim::kSawUPID, -10, 2);
  }
};

TEST_F(OsciServiceReadOutTest, TheDrivesSetupBecomesTheSetupReadOut) {
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  TOsciService& service = Scope(device);
  // The first three reads are those of every start at version 21h. The settings follow, with the
  // triggers read by "84 81 03", and the status comes last.
  EXPECT_EQ(ScopeTrace(), (Strings{"84 22", "84 21", "84 42 0F", "84 03", "84 02", "84 01",
                                   "84 81 03", "84 20"}));
  ASSERT_EQ(SetupNames(service), Strings{"Read out"});
  const TOsciClient& setup = service.GetClient(0);
  const TGeneralSettings& settings = *setup.Settings;
  EXPECT_EQ(settings.NrOfSamples, 200);
  EXPECT_TRUE(settings.Pretrigger);
  // The pretrigger is kept in percent of the samples: 20 of 200 are 10.
  EXPECT_EQ(settings.PretValue, 10);
  EXPECT_FALSE(settings.Delay);
  // 200 samples span 199 intervals of 2 * 0.5 ms, which makes 0.199 s.
  EXPECT_DOUBLE_EQ(settings.RecTime, 199 * 2 * 0.0005);
  EXPECT_EQ(settings.TrigCond, tcTrigAAndB);
  EXPECT_EQ(settings.GetChannel(0).VarCaption, "Ramp");
  // The parameter's mirror in "User Defined" stands for the variable.
  EXPECT_EQ(settings.GetChannel(1).DirName, "User Defined");
  EXPECT_EQ(settings.GetChannel(1).VarCaption, "Free speed_(2222h)");
  // The mirror is found by the parameter's number, as the drive reports a channel by that and not
  // by a name.
  const TVarItem* mirror = Variables(device).FindDir("User Defined")->FindVarItemByUPID(0x2222);
  ASSERT_NE(mirror, nullptr);
  EXPECT_FALSE(mirror->IsValid());
  EXPECT_FALSE(settings.GetChannel(2).ChannelOn);
  EXPECT_EQ(settings.GetTrigger(0).VarCaption, "Square");
  EXPECT_EQ(settings.GetTrigger(0).TrigEvent, 0x10);
  EXPECT_EQ(settings.GetTrigger(0).Level, 1000);
  EXPECT_EQ(settings.GetTrigger(1).TrigEvent, 0x08);
  // The level is converted from the drive's raw value to the shown one: -10 becomes -4.
  EXPECT_EQ(settings.GetTrigger(1).Level, -10 * 0.5 + 1);  // the unit "h" of the saw
  EXPECT_EQ(setup.StatusText, "Ready");
  EXPECT_EQ(service.CurrentClient(), nullptr);
}

TEST_F(OsciServiceReadOutTest, ADrivesRecordingIsReadAtStart) {
  DriveScope().SetTriggerMode(5);
  DriveScope().Start();
  // 200 samples at divider 2 take 400 increments, so the recording is complete before the device
  // is opened.
  DriveScope().Advance(2 * 200);
  ASSERT_EQ(DriveScope().StatusWord(), 0x09);
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  TOsciService& service = Scope(device);
  // In this trigger mode the triggers are not read: "84 81 03" is missing between "84 01" and "84
  // 20". After the status come the reads that also end a measurement.
  const Strings expected = {"84 22",    "84 21", "84 42 0F", "84 03",    "84 02",
                            "84 01",    "84 20", "84 60 00", "84 60 01", "84 60 02",
                            "84 60 03", "84 23", "84 24",    "84 25"};
  const Strings trace = ScopeTrace();
  // Keeps the iterators at 14, the number of expected entries, inside the trace and demands at
  // least one block read after them.
  ASSERT_GT(trace.size(), expected.size());
  EXPECT_EQ(Strings(trace.begin(), trace.begin() + 14), expected);
  // The block reads of channels 1 and 2, 400 bytes each.
  EXPECT_EQ(Strings(trace.begin() + 14, trace.end()),
            (Strings{"30 00 00 01 FC", "30 FC 00 01 94", "30 00 00 02 FC", "30 FC 00 02 94"}));
  const TOsciClient& setup = service.GetClient(0);
  EXPECT_TRUE(setup.HasData);
  const TChanData& ramp = setup.GetChanData(0);
  ASSERT_EQ(ramp.GetNumberOfValues(), 200);
  const std::vector<uint32_t> recorded = DriveScope().Recording(0);
  for (int32_t i = 0; i < 200; ++i) ASSERT_EQ(ramp.GetData(i), recorded[static_cast<size_t>(i)]);
  // The pretrigger of 20 samples at 1 ms puts the first value 0.02 s before the trigger.
  EXPECT_DOUBLE_EQ(setup.TimeOffset, -20 * 2 * 0.0005);
  EXPECT_EQ(service.CurrentClient(), nullptr);
}

// A setup made before the read-out keeps the list: no "Read out" is made and, none being
// current, the drive's recording is not read.
TEST_F(OsciServiceReadOutTest, SetupsMadeBeforeTheReadOutAreKeptAndNoneIsServed) {
  DriveScope().SetTriggerMode(5);
  DriveScope().Start();
  DriveScope().Advance(2 * 200);
  // The device is created without being started, which leaves room to add a setup before the
  // read-out.
  TDevice& device = CreateDrive("DriveWithScope");
  TOsciService& service = Scope(device);
  service.CreateClient("Mine", nullptr, false);
  ASSERT_TRUE(Start(device));
  EXPECT_EQ(service.GetServiceStatus(), ssStarted);
  EXPECT_EQ(SetupNames(service), Strings{"Mine"});
  const Strings trace = ScopeTrace();
  ASSERT_FALSE(trace.empty());
  // The status is still read, but neither channel data nor block reads follow it although the
  // drive holds a complete recording.
  EXPECT_EQ(trace.back(), "84 20");
  EXPECT_EQ(service.CurrentClient(), nullptr);
  EXPECT_TRUE(boxes_.empty());
}

// Default settings of one channel and no triggers: the read-out appends the entries it fills.
TEST_F(OsciServiceReadOutTest, MissingEntriesOfTheDefaultSettingsAreAppended) {
  TOsciManager manager;
  const TRef<TSLObject> entry = CurrentStorageManager().StringToObject(
      "[D /DefaultSettings [D /GeneralSettings [D /NrOfSamples 50 /Channels [A [D] ] ] ] ]");
  manager.LoadDefaultSettings(As<TSLDictionary>(entry.Get()));
  // The global manager is replaced just while the device opens, since the start takes its default
  // settings from there.
  TOsciManager* const program_manager = OsciManager;
  OsciManager = &manager;
  TDevice& device = OpenScope();
  // Restored before the first ASSERT, which could leave the test and let the global point to the
  // destroyed local manager.
  OsciManager = program_manager;
  ASSERT_TRUE(DriveStarted());
  const TGeneralSettings& settings = *Scope(device).GetClient(0).Settings;
  // The defaults have one channel entry; the other three were appended so that the drive's four
  // channels have a place.
  ASSERT_EQ(settings.GetChannelCount(), 4);
  EXPECT_EQ(settings.GetChannel(0).VarCaption, "Ramp");
  EXPECT_EQ(settings.GetChannel(1).VarCaption, "Free speed_(2222h)");
  EXPECT_EQ(settings.GetTrigger(1).TrigEvent, 0x08);
  EXPECT_EQ(settings.TrigCond, tcTrigAAndB);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OsciServiceStartupTest, WithoutOscilloscopeCommandsTheServiceIsNotAvailable) {
  sim::DriveLayout layout;
  layout.version = 0x02;  // the first generation, behind the gateway
  line_.drive.SetLayout(layout);
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  EXPECT_EQ(Scope(device).GetServiceStatus(), ssNotAvailable);
  EXPECT_FALSE(Scope(device).ModelItem().GetVisible());
  // The protocol version alone decides, so no oscilloscope request is sent at all.
  EXPECT_EQ(ScopeTrace(), Strings{});
  EXPECT_EQ(ScopeErrors(), Strings{"The oscilloscope service can not be started: the drive's "
                                   "protocol version 02 has no oscilloscope commands!"});
}

TEST_F(OsciServiceStartupTest, AnInvalidDescriptionIsShownAndNotTaken) {
  // The seventh byte is the channel count 7 that the message names.
  DriveScope().SetReadAnswer(0x21, std::string("\x20\xA1\x07\x00\x00\x10\x07\x02", 8));
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  EXPECT_EQ(boxes_, Strings{"Invalid response from controller! (ChanCount = 7)"});
  EXPECT_EQ(Scope(device).GetServiceStatus(), ssStarted);
  // The refused description changes nothing: the service starts all the same and keeps its count
  // of 4.
  EXPECT_EQ(Scope(device).GetChanCount(), 4);
}

TEST_F(OsciServiceStartupTest, ADrivesErrorEndsTheStartInError) {
  // The status 0x81 is the 129 of the message.
  DriveScope().Fail(sim::DriveScope::kRead, 0x22, 0x81);
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  EXPECT_EQ(Scope(device).GetServiceStatus(), ssError);
  EXPECT_EQ(boxes_,
            Strings{"The oscilloscope of BOX1 on COM1 could not read its version: Vesk error: 129 "
                    "(the port of the drive is not open)"});
  // The error stays with the oscilloscope service; the drive itself counts as started.
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(StartRefusal(Scope(device)),
            "The oscilloscope of BOX1 on COM1 cannot record: the service could not be started.");
}

TEST_F(OsciServiceStartupTest, OfflineTheServiceStandsForADefaultDrive) {
  test::TTempFolder folder;
  // Without a drive there is no info node to read, so the configuration file names the tree
  // "Scope_T1_V1" instead.
  folder.WriteFile("scope.tvk",
                   "[D /Info [D /Type 'Tavrio configuration' /Version 3 /Trees [A [D /TreeLevel 1 "
                   "/TreeName 'Scope_T1_V1' ] ] ] /Items [A ] ]");
  TDevice& device = OpenScope("DriveScopeOffline", ProgramPath(folder.Path("scope.tvk")));
  ASSERT_TRUE(DriveStarted());
  TOsciService& service = Scope(device);
  EXPECT_EQ(service.GetServiceStatus(), ssStarted);
  EXPECT_EQ(service.GetChanCount(), 4);
  EXPECT_EQ(service.GetTrigChanCount(), 2);
  EXPECT_DOUBLE_EQ(service.GetIncrTime(), 0.0003124);
  // Checked before StartRefusal, which adds a setup of its own.
  EXPECT_EQ(service.GetClientCount(), 0);
  EXPECT_EQ(StartRefusal(service),
            "The oscilloscope of BOX1 offline cannot record: no drive is connected.");
  // Neither the start nor the refused recording may send anything on the line.
  EXPECT_TRUE(line_.drive.Requests().empty());
}

}  // namespace
}  // namespace tav
