// The configurator service on the simulated edition drive: the table protocol as the drive sees
// it, the live values, the parameter and motion-command writes and the faults of each request.
#include "edition/configurator/zeb_configurator_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "edition/configurator/zeb_mot_wiz_edition.h"
#include "tests/edition/zeb_service_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/sim/drive_layout.h"
#include "tests/sim/drive_trees.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// "Go" (master 60, sub 2) to -1 count, sequenced entry 5, named "Go".
const std::string kGoImage = std::string("\x01\xA7\x05\x00\x20\x3C\xFF\xFF\xFF\xFF", 10) +
                             std::string(28, '\0') + std::string("Go\0\0", 4);

class ZebConfiguratorServiceTest : public test::ZebServiceFixture {
 protected:
  TZebConfiguratorService& Open(uint16_t status_word = 0xC000) {
    TDevice& device = OpenZeb("ZebDrive", status_word);
    EXPECT_TRUE(DriveStarted());
    device_ = &device;
    EXPECT_TRUE(Settle(device));
    return Zeb(device);
  }
  // Runs the request, then steps until the service has served it.
  Strings Served(const std::function<void(TZebConfiguratorService&)>& request) {
    TableRequests();
    request(Zeb(*device_));
    EXPECT_TRUE(Settle(*device_));
    return TableRequests();
  }

  // The UPIDs of the values written since the last look, in the order the drive took them.
  std::vector<int> WrittenVariables() {
    std::vector<int> upids;
    for (const std::string& request : AllRequests()) {
      if (request.rfind("89 01 ", 0) != 0 && request.rfind("16 01 ", 0) != 0) continue;
      upids.push_back(std::stoi(request.substr(9, 2) + request.substr(6, 2), nullptr, 16));
    }
    return upids;
  }

  TDevice* device_ = nullptr;
};

TEST_F(ZebConfiguratorServiceTest, TheStartUploadsTheEntriesTheBitmapMarks) {
  table_.SetImage(1, kGoImage);
  table_.SetImage(200, kGoImage.substr(0, 38) + std::string(16, 'N'));
  TZebConfiguratorService& zeb = Open();
  EXPECT_EQ(zeb.GetServiceStatus(), ssStarted);
  EXPECT_TRUE(zeb.TableUploaded());
  ASSERT_EQ(zeb.GetEntryCount(), 255);
  EXPECT_EQ(zeb.GetEntry(1)->Name(), "Go");
  EXPECT_EQ(zeb.GetEntry(1)->GetParameterText(0), "-1E-6");
  EXPECT_EQ(zeb.GetEntry(200)->Name(), std::string(16, 'N'));
  EXPECT_FALSE(zeb.GetEntry(2)->IsDefined());
  EXPECT_FALSE(zeb.GetEntry(1)->Modified());  // the window has seen them
}

TEST_F(ZebConfiguratorServiceTest, AnEntryTravelsInChunksOfTheDrivesBuffer) {
  sim::DriveLayout layout;
  layout.max_buffer_size = 40;
  line_.drive.SetLayout(layout);
  TZebConfiguratorService& zeb = Open();
  TZebTableEntry& entry = *zeb.GetEntry(1);
  const Strings sent = Served([&](TZebConfiguratorService& service) {
    ASSERT_TRUE(service.BeginEdit());
    entry.SetCommand(service.Definitions()[1].get());
    entry.SetName(std::string(16, 'M'));
    service.RequestDownload();
  });
  const std::string image = entry.SaveToImage();
  ASSERT_EQ(image.size(), 54u);
  EXPECT_EQ(sent, (Strings{"00", "06 01 36 00", "07 01 " + test::Hex(image.substr(0, 38)),
                           "07 01 " + test::Hex(image.substr(38))}));
  EXPECT_EQ(table_.Image(1), image);
  EXPECT_FALSE(entry.Modified());
}

TEST_F(ZebConfiguratorServiceTest, AClearedEntryIsDeletedAndTheOthersStay) {
  table_.SetImage(3, kGoImage);
  table_.SetImage(4, kGoImage);
  TZebConfiguratorService& zeb = Open();
  const Strings sent = Served([](TZebConfiguratorService& service) {
    ASSERT_TRUE(service.BeginEdit());
    service.GetEntry(3)->Clear();
    service.RequestDownload();
  });
  EXPECT_EQ(sent, (Strings{"00", "04 03"}));
  EXPECT_FALSE(table_.Image(3));
  EXPECT_TRUE(table_.Image(4));
  EXPECT_FALSE(zeb.GetEntry(3)->IsDefined());
}

TEST_F(ZebConfiguratorServiceTest, AnEditWhileTheLastIsOpenIsRefused) {
  TZebConfiguratorService& zeb = Open();
  ASSERT_TRUE(zeb.BeginEdit());
  EXPECT_FALSE(zeb.BeginEdit());
  zeb.RequestDownload();
  ASSERT_TRUE(Settle(*device_));
  EXPECT_TRUE(zeb.BeginEdit());
  zeb.RequestDownload();
  EXPECT_TRUE(Settle(*device_));
}

TEST_F(ZebConfiguratorServiceTest, OtherControllersHaveEightEntries) {
  line_.drive.Memory().SetParameter(8, std::string("\xE8\x03", 2));  // 1000
  table_.SetImage(8, kGoImage);
  table_.SetImage(9, kGoImage);
  TZebConfiguratorService& zeb = Open();
  EXPECT_EQ(zeb.GetEntryCount(), 8);
  EXPECT_FALSE(zeb.HasLargeTable());
  EXPECT_TRUE(zeb.GetEntry(8)->IsDefined());
  EXPECT_EQ(zeb.GetEntry(9), nullptr);
}

// The motor wizard saves the table through its client before it stops the firmware.
TEST_F(ZebConfiguratorServiceTest, TheWizardsSaveNotifiesItsClient) {
  TZebConfiguratorService& zeb = Open();
  const TZebMotWizEdition edition;
  TServiceClient wizard;
  bool saved = false;
  wizard.OnRequest = [&](TServiceClient& client) {
    client.Wait(KxInfinite);
    edition.SaveTable(zeb, client);
  };
  wizard.OnNotify = [&](TDeviceService* service, TServiceClient& client) {
    saved = service == &zeb;
    client.Release();
  };
  wizard.Connect(edition.ConfiguratorProvider(zeb));
  wizard.Request();
  ASSERT_TRUE(PumpUntil([&] { return saved; }));
  EXPECT_EQ(table_.Saves(), 1);
  wizard.Disconnect();
  EXPECT_TRUE(Settle(*device_));
}

// How a save that a client like the wizard's asked for ended for it: the failure it was told, or
// nothing when it waits on.
std::optional<std::string> SaveForAClient(TZebConfiguratorService& zeb,
                                          const std::function<bool(std::function<bool()>)>& run) {
  const TZebMotWizEdition edition;
  TServiceClient wizard;
  std::optional<std::string> failure;
  wizard.OnRequest = [&](TServiceClient& client) {
    client.Wait(KxInfinite);
    edition.SaveTable(zeb, client);
  };
  wizard.OnNotify = [&](TDeviceService*, TServiceClient& client) {
    failure = edition.TableSaveFailure(zeb);
    client.Release();
  };
  wizard.Connect(edition.ConfiguratorProvider(zeb));
  wizard.Request();
  run([&] { return failure.has_value(); });
  return failure;
}

// How the drive fails a save: it refuses it, leaves it unanswered, or is lost before it.
enum TSaveFault { sfRefused, sfUnanswered, sfDriveLost };

struct TSaveCase {
  const char* name;
  TSaveFault fault;
  const char* reason;
};

class ZebConfiguratorSaveTest : public ZebConfiguratorServiceTest,
                                public testing::WithParamInterface<TSaveCase> {
 protected:
  void Fail(TSaveFault fault) {
    sim::DriveModel& drive = line_.drive;
    if (fault == sfRefused) table_.Refuse(0x08, 0x85);
    if (fault == sfUnanswered) {
      const sim::DriveModel::Command answer = drive.CommandOf(0x94);
      auto once = std::make_shared<bool>(true);
      drive.SetCommand(0x94, [answer, once](const std::string& request) {
        return std::exchange(*once, false) ? std::nullopt : answer(request);
      });
    }
    if (fault == sfDriveLost) {
      drive.SetSilent(true);
      ASSERT_TRUE(PumpUntil([&] { return device_->DeviceType() == dtConnectionLost; }, true));
    }
  }
};

// Every save ends for the client that waits for it, also one the drive does not take or that
// never reaches the drive: the client learns why, and the window's update tells that it ended.
TEST_P(ZebConfiguratorSaveTest, ASaveThatDoesNotReachTheFlashEndsForItsClientWithTheReason) {
  TZebConfiguratorService& zeb = Open();
  Fail(GetParam().fault);
  updates_.clear();
  // The clock moves on while a request is on its way only where the drive answers none: a
  // refusal on its way would time out.
  const bool time_out = GetParam().fault != sfRefused;
  const std::optional<std::string> failure = SaveForAClient(
      zeb, [&](std::function<bool()> done) { return PumpUntil(done, time_out); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->rfind(GetParam().reason, 0), 0u) << *failure;
  EXPECT_EQ(table_.Saves(), 0);
  EXPECT_TRUE(PumpUntil([&] {
    return std::any_of(updates_.begin(), updates_.end(),
                       [](uint8_t bits) { return (bits & zcSaved) != 0; });
  }, time_out));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ZebConfiguratorSaveTest,
    testing::Values(TSaveCase{"Refused", sfRefused, "Vesk error: 133 (the drive refused it)"},
                    TSaveCase{"Unanswered", sfUnanswered, "Time out: No response from controller"},
                    TSaveCase{"DriveLost", sfDriveLost, "the connection to the drive is lost"}),
    [](const testing::TestParamInfo<TSaveCase>& c) { return std::string(c.param.name); });

TEST_F(ZebConfiguratorServiceTest, TheSaveGoesToTheDrivesFlash) {
  Open();
  EXPECT_EQ(Served([](TZebConfiguratorService& service) { service.RequestSaveToFlash(); }),
            Strings{"08"});
  EXPECT_EQ(table_.Saves(), 1);
}

// A jog of 0.1 mm: 100 counts, 0, 1000; the header counts on from the drive's last command.
// The drive starts the command when the header arrives, so the bytes must be there before it;
// the jog ends with the drive's answer, not before.
TEST_F(ZebConfiguratorServiceTest, AJogWritesItsBytesThenTheHeader) {
  TZebConfiguratorService& zeb = Open();
  AllRequests();
  zeb.RequestJog(0.0001);
  ASSERT_TRUE(Settle(*device_));
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(6100).substr(0, 10)),
            "64 00 00 00 00 00 00 00 E8 03");
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(6048)), "24 3C 00 00");
  EXPECT_EQ(WrittenVariables(), (std::vector<int>{6100, 6048}));
}

TEST_F(ZebConfiguratorServiceTest, TheCountWrapsAfterFifteen) {
  SetVariable(6049, 0x3C2F, 4);
  TZebConfiguratorService& zeb = Open();
  AllRequests();
  zeb.RequestEntryStart(7);
  ASSERT_TRUE(Settle(*device_));
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(6048)), "00 3C 00 00");
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(6100).substr(0, 2)), "07 00");
  EXPECT_EQ(WrittenVariables(), (std::vector<int>{6100, 6048}));
}

TEST_F(ZebConfiguratorServiceTest, AnEntryOutsideTheTableStartsNothing) {
  TZebConfiguratorService& zeb = Open();
  zeb.RequestEntryStart(0);
  zeb.RequestEntryStart(256);
  EXPECT_EQ(zeb.State(), TZebConfiguratorService::wsIdle);
  EXPECT_EQ(zeb.Latch(), 0);
}

TEST_F(ZebConfiguratorServiceTest, TheEmergencyStopTakesPCControlAndStops) {
  TZebConfiguratorService& zeb = Open();
  ASSERT_TRUE(zeb.IsStop());
  zeb.RequestEmergencyStop();
  ASSERT_TRUE(Settle(*device_));
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(8275)), "00 00");
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(8272)), "01 00");
  EXPECT_FALSE(zeb.IsStop());
  EXPECT_TRUE(zeb.IsPCControl());
}

TEST_F(ZebConfiguratorServiceTest, TheSequencerGoesToItsSlots) {
  TZebConfiguratorService& zeb = Open();
  ASSERT_TRUE(zeb.SequencerData().ParseText("2, P200, 8", 255));
  zeb.RequestSequencerWrite();
  ASSERT_TRUE(Settle(*device_));
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(9985)), "02 00");
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(9986)), "C8 00");
  EXPECT_EQ(test::Hex(line_.drive.Memory().Parameter(9987)), "08 00");
  EXPECT_EQ(zeb.SequencerData().GetText(), "2, P200, 8");
}

TEST_F(ZebConfiguratorServiceTest, LiveValuesAreReadWhileTheWindowWatches) {
  TZebConfiguratorService& zeb = Open();
  ASSERT_TRUE(PumpUntil([&] { return zeb.LiveData().IsHomed(); }));
  EXPECT_EQ(zeb.LiveData().GetActualPositionText("%0.3f"), "0.012 m");
  EXPECT_EQ(zeb.GetStateText(), "Enabled");
  EXPECT_TRUE(zeb.LiveData().InMotionState());
  window_.Disconnect();
  ASSERT_TRUE(Settle(*device_));
  AllRequests();
  ASSERT_TRUE(Polls(*device_, 2));
  for (const std::string& request : AllRequests()) EXPECT_NE(request.substr(0, 2), "88") << request;
}

TEST_F(ZebConfiguratorServiceTest, AStoppedFirmwareStartsOnYesAndThenTheTableLoads) {
  table_.SetImage(1, kGoImage);
  box_answer_ = mrYes;
  // The drive's start waits for the firmware, which the status service's polls see: the clock
  // moves on for them.
  SetWords(0x8008);
  TDevice& device = CreateDrive("ZebDrive");
  bool started = false;
  device.StartupServices([&started](TDevice&) { started = true; });
  TZebConfiguratorService& zeb = Zeb(device);
  ASSERT_TRUE(PumpUntil([&] { return started && zeb.GetServiceStatus() == ssStarted; }));
  EXPECT_EQ(boxes_, Strings{"Start the firmware?"});
  const Strings requests = AllRequests();
  const auto start = std::find(requests.begin(), requests.end(), "20");
  const auto upload = std::find(requests.begin(), requests.end(), "94 00");
  EXPECT_TRUE(start < upload && upload != requests.end());
  EXPECT_TRUE(zeb.TableUploaded());
  EXPECT_TRUE(zeb.GetEntry(1)->IsDefined());
}

struct UploadFault {
  const char* what;
  std::function<void(sim::DriveEditionTable&)> inject;
  const char* box;  // before a window shows the drive
};

constexpr char kRefusedUpload[] =
    "The command table of My Axis on COM1 could not be read: Vesk error: 133 (the drive refused "
    "it)";

class ZebUploadFaultTest : public ZebConfiguratorServiceTest,
                           public testing::WithParamInterface<UploadFault> {};

TEST_P(ZebUploadFaultTest, EndsTheStartInError) {
  table_.SetImage(1, kGoImage + std::string(12, 'x'));
  GetParam().inject(table_);
  TZebConfiguratorService& zeb = Open();
  EXPECT_EQ(boxes_, Strings{GetParam().box});
  EXPECT_EQ(zeb.GetServiceStatus(), ssError);
  EXPECT_FALSE(zeb.TableUploaded());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ZebUploadFaultTest,
    testing::Values(
        UploadFault{"other version", [](sim::DriveEditionTable& table) { table.SetVersion(2); },
                    "Command table upload failed! Unknown service version!"},
        UploadFault{"refused version", [](sim::DriveEditionTable& table) { table.Refuse(0x00, 0x85); },
                    kRefusedUpload},
        UploadFault{"refused bitmap", [](sim::DriveEditionTable& table) { table.Refuse(0x01, 0x85); },
                    kRefusedUpload},
        UploadFault{"refused size", [](sim::DriveEditionTable& table) { table.Refuse(0x02, 0x85); },
                    kRefusedUpload},
        UploadFault{"refused chunk", [](sim::DriveEditionTable& table) { table.Refuse(0x03, 0x85); },
                    kRefusedUpload},
        UploadFault{"empty chunk", [](sim::DriveEditionTable& table) { table.SendEmptyChunk(); },
                    "The command table of My Axis on COM1 could not be read: an empty chunk"}),
    [](const testing::TestParamInfo<UploadFault>& fault) {
      std::string name = fault.param.what;
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

// An image larger than any entry is refused in the debug log alone: the entry stays empty, none
// of its bytes is asked for, the upload reads the entries after it, and a later download leaves
// the drive's image alone.
TEST_F(ZebConfiguratorServiceTest, AnImageLargerThanAnEntryIsSkippedQuietly) {
  table_.SetImage(1, kGoImage);
  const std::string oversized = kGoImage + std::string(22, 'x');  // 64 bytes
  table_.SetImage(2, oversized);
  table_.SetImage(3, kGoImage);
  TZebConfiguratorService& zeb = Open();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(zeb.GetServiceStatus(), ssStarted);
  EXPECT_TRUE(zeb.TableUploaded());
  EXPECT_TRUE(zeb.GetEntry(1)->IsDefined());
  EXPECT_FALSE(zeb.GetEntry(2)->IsDefined());
  EXPECT_EQ(zeb.GetEntry(3)->Name(), "Go");
  const Strings sent = TableRequests();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "02 02"), sent.end());
  EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const std::string& request) {
    return request.starts_with("03 02");  // a chunk of entry 2
  }));
  const Strings errors = LinesOf("[0002] ***ERROR: ");
  EXPECT_EQ(std::count(errors.begin(), errors.end(),
                       "ZebConfiguratorService: entry 2 of the command table skipped: an image of "
                       "64 bytes is no entry"),
            1);

  Served([](TZebConfiguratorService& service) {
    ASSERT_TRUE(service.BeginEdit());
    service.GetEntry(5)->SetCommand(service.Definitions()[2].get());
    service.RequestDownload();
  });
  EXPECT_TRUE(table_.Image(5));
  EXPECT_EQ(table_.Image(2), oversized);
}

TEST_F(ZebConfiguratorServiceTest, AFailedDownloadKeepsItsEntriesForTheNext) {
  TZebConfiguratorService& zeb = Open();
  table_.Refuse(0x07, 0x85);
  Served([](TZebConfiguratorService& service) {
    ASSERT_TRUE(service.BeginEdit());
    service.GetEntry(2)->SetCommand(service.Definitions()[2].get());
    service.GetEntry(5)->SetCommand(service.Definitions()[2].get());
    service.RequestDownload();
  });
  EXPECT_EQ(boxes_, Strings{"Entry 2 of the command table could not be written to My Axis on "
                            "COM1: Vesk error: 133 (the drive refused it)"});
  EXPECT_TRUE(zeb.GetEntry(2)->Modified());
  EXPECT_TRUE(zeb.GetEntry(5)->Modified());
  EXPECT_EQ(zeb.GetServiceStatus(), ssStarted);
  const Strings sent = Served([](TZebConfiguratorService& service) {
    ASSERT_TRUE(service.BeginEdit());
    service.RequestDownload();
  });
  EXPECT_EQ(sent.size(), 5u);  // version, then begin and one chunk for each
  EXPECT_TRUE(table_.Image(2));
  EXPECT_TRUE(table_.Image(5));
  EXPECT_FALSE(zeb.GetEntry(2)->Modified());
}

// A drive that comes back may have restarted: the table is read again; the entry whose change the
// loss cut keeps it, among the unsent, the drive's image kept apart until the change gives way.
TEST_F(ZebConfiguratorServiceTest, AReturnedDriveIsReadAgainKeepingTheUnsentEntry) {
  TZebConfiguratorService& zeb = Open();
  TZebTableEntry& changed = *zeb.GetEntry(2);
  line_.drive.SetSilentFrom(sim::DriveEditionTable::kCommand, 1);
  ASSERT_TRUE(zeb.BeginEdit());
  changed.SetCommand(zeb.Definitions()[2].get());
  zeb.RequestDownload();
  ASSERT_TRUE(PumpUntil([&] {
    return device_->DeviceType() == dtConnectionLost && zeb.Unsent(changed) &&
           zeb.State() == TZebConfiguratorService::wsIdle;
  }, true));
  // The drive restarts with "Go" as its entries 2 and 4.
  table_.SetImage(2, kGoImage);
  table_.SetImage(4, kGoImage);
  TableRequests();
  line_.drive.SetSilent(false);
  // The drive answers again: only what it left unanswered while silent may time out.
  ASSERT_TRUE(PumpUntil([&] { return line_.server.RepliesAwaited() == 0; }, true));
  ASSERT_TRUE(PumpUntil([&] { return device_->DeviceType() == dtOnline; }));
  EXPECT_FALSE(zeb.TableRead());
  // The drive answers its reading: none of its requests is timed out, however slow the machine.
  ASSERT_TRUE(PumpUntil([&] { return zeb.TableRead(); }));
  ASSERT_TRUE(Settle(*device_));
  const Strings read = TableRequests();
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], "00");
  EXPECT_EQ(read[1], "01");
  EXPECT_EQ(zeb.GetEntry(4)->Name(), "Go");
  EXPECT_EQ(changed.Command(), zeb.Definitions()[2].get());
  EXPECT_TRUE(zeb.Unsent(changed));
  EXPECT_EQ(zeb.UnsentNumbers(), std::vector<int32_t>{2});
  EXPECT_TRUE(std::any_of(updates_.begin(), updates_.end(),
                          [](uint8_t bits) { return (bits & zcTableRead) != 0; }));
  zeb.DiscardUnsent();
  ASSERT_TRUE(Settle(*device_));
  EXPECT_EQ(changed.Name(), "Go");
  EXPECT_FALSE(zeb.Unsent(changed));
  EXPECT_TRUE(TableRequests().empty());
}

// A drive whose modules declare no configurator service (the position table drive's firmware).
class ZebNotStartedServiceTest : public test::ZebServiceFixture {
 protected:
  ZebNotStartedServiceTest() {
    line_.drive.Memory().AddInfoNode(0x1400, 0,
                                     sim::InfoNodeBytes(sim::kTreeFileNode, 3, "ZebTb_T1_V1"));
  }
};

// A service that is not started sends nothing: every request is dropped, no update waits.
TEST_F(ZebNotStartedServiceTest, EveryRequestOfAServiceNotStartedIsDroppedUnsent) {
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebConfiguratorService& zeb = Zeb(device);
  ASSERT_EQ(zeb.GetServiceStatus(), ssNotAvailable);
  TParameter& axis_name = *Parameters(device).GetParameter(1000);
  const std::string name = axis_name.GetStringValue();
  const struct {
    const char* name;
    std::function<void(TZebConfiguratorService&)> request;
  } requests[] = {
      {"download", [](TZebConfiguratorService& s) { s.RequestDownload(); }},
      {"save to flash", [](TZebConfiguratorService& s) { s.RequestSaveToFlash(); }},
      {"firmware start", [](TZebConfiguratorService& s) { s.RequestFirmwareStart(); }},
      {"emergency stop", [](TZebConfiguratorService& s) { s.RequestEmergencyStop(); }},
      {"sequencer write", [](TZebConfiguratorService& s) { s.RequestSequencerWrite(); }},
      {"sequence start", [](TZebConfiguratorService& s) { s.RequestSequenceStart(); }},
      {"sequence stop", [](TZebConfiguratorService& s) { s.RequestSequenceStop(); }},
      {"entry start", [](TZebConfiguratorService& s) { s.RequestEntryStart(1); }},
      {"jog", [](TZebConfiguratorService& s) { s.RequestJog(0.001); }},
      {"parameter write", [&](TZebConfiguratorService& s) {
         s.RequestWriteParameter(axis_name, "Other");
       }},
      {"edit's parameter write",
       [](TZebConfiguratorService& s) { EXPECT_FALSE(s.WriteParameterFromEdit(1000, "Other")); }},
      {"PC control", [](TZebConfiguratorService& s) { s.SetPCControl(false); }},
      {"edit", [](TZebConfiguratorService& s) { EXPECT_FALSE(s.BeginEdit()); }},
  };
  AllRequests();
  for (const auto& c : requests) {
    SCOPED_TRACE(c.name);
    c.request(zeb);
    EXPECT_EQ(zeb.State(), TZebConfiguratorService::wsIdle);
    EXPECT_EQ(zeb.Latch(), 0);
    // Long enough for a request to go out: the status service polls meanwhile.
    const size_t polls = line_.drive.Requests().size();
    ASSERT_TRUE(PumpUntil([&] { return line_.drive.Requests().size() > polls + 1; }));
    EXPECT_FALSE(zeb.Provider().UpdatePending());
    for (const std::string& sent : AllRequests()) {
      EXPECT_EQ(sent.rfind("94", 0), std::string::npos) << sent;  // the table's command
      EXPECT_EQ(sent.rfind("89 01 ", 0), std::string::npos) << sent;  // a variable's write
      EXPECT_EQ(sent.rfind("16 01 ", 0), std::string::npos) << sent;  // a parameter's write
    }
  }
  EXPECT_EQ(axis_name.GetStringValue(), name);
}

// The save that the motor wizard asks for before it stops the firmware ends at once, with why.
TEST_F(ZebNotStartedServiceTest, ASaveOfAServiceNotStartedEndsAtOnceForItsClient) {
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebConfiguratorService& zeb = Zeb(device);
  AllRequests();
  const std::optional<std::string> failure =
      SaveForAClient(zeb, [this](std::function<bool()> done) { return PumpUntil(done); });
  EXPECT_EQ(failure, "the service is not available on this drive");
  for (const std::string& sent : AllRequests()) EXPECT_EQ(sent.rfind("94", 0), std::string::npos);
}

class ZebMissingServiceTest : public test::ZebServiceFixture {};

TEST_F(ZebMissingServiceTest, AMissingStatusServiceIsLoggedAndTheServiceFails) {
  TDevice& device = OpenZeb("ZebWithoutStatus");
  EXPECT_EQ(Zeb(device).GetServiceStatus(), ssError);
  EXPECT_EQ(LinesOf("[0002] ***ERROR: couldn't start Zeb Configurator Service: Status service does not exist").size(), 1u);
}

}  // namespace
}  // namespace tav
