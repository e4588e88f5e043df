/*
 * Takes oscilloscope setups through files and names: a stored recording written as CSV, a
 * configuration exported from an online drive and imported offline, channel data and descriptions
 * that do not fit, and the naming of setups. The tests run on a simulated drive and begin once
 * DriveStarted holds, since the service has its setups from then on. Files are written to a
 * temporary folder, and transfers run by pumping the program until they report that they are done.
 * Saved items are compared as script text, so a difference in any stored entry shows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/config/configuration_transfer.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "device/model/model_item.h"
#include "scope/service/osci_data_interface.h"
#include "script/composites/sl_array.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/scope/scope_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

class OsciFilesTest : public test::ScopeFixture {
 protected:
  Strings SetupNames(const TOsciService& service) const {
    Strings names;
    for (int32_t i = 0; i < service.GetClientCount(); ++i)
      names.push_back(service.GetClient(i).Name);
    return names;
  }
  // The variable "Bits", a BOOL16 at 2000h bit 3 of the drive's memory, in "User Defined".
  void AddBits(TDevice& device) {
    // The section has to exist already, since the result of FindDir is used straight away. The
    // tests call this after the drive has started.
    TDirItem& user_defined = *Variables(device).FindDir("User Defined");
    user_defined.AddVarItem("Bits", "Bits", vkUserDefined, -1, "Bool16").SetAddressText("2000.3");
  }
  // Runs a configuration export or import of the device's module service on the file.
  bool Transfer(TDevice& device, const std::string& file, void (TConfigurationTransfer::*start)()) {
    TConfigurationTransfer& transfer = Modules(device).Configuration();
    transfer.ConfigFileName = ProgramPath(folder_.Path(file));
    bool done = false;
    // Set before the start, so that a transfer finishing at once is not missed. The helper returns
    // false when the pump gives up before the transfer is done.
    transfer.OnDone = [&done](TConfigurationTransfer&) { done = true; };
    (transfer.*start)();
    return PumpUntil([&done] { return done; });
  }
  // The oscilloscope items of a configuration file in script text.
  Strings OscilloscopeItems(const std::string& file) const {
    // Held until the end of the function, because the array and the items below are references
    // into this object.
    const TRef<TSLStorageObject> stored =
        CurrentStorageManager().GetObjectForReading(ProgramPath(folder_.Path(file)));
    const auto& items = As<TSLArray>(As<TSLDictionary>(stored->GetData()).GetObjWithName("Items"));
    Strings found;
    for (int32_t i = 0; i < items.GetCount(); ++i) {
      const auto& item = As<TSLDictionary>(items.GetObjAtIndex(i));
      // A configuration file holds the items of other services too; the type in an item's Info
      // tells them apart.
      if (As<TSLDictionary>(item.GetObjWithName("Info")).GetString("Type") != "Oscilloscope") {
        continue;
      }
      found.push_back(CurrentStorageManager().ObjectToString(&item));
    }
    return found;
  }

  test::TTempFolder folder_;
};

TEST_F(OsciFilesTest, AStoredRecordingWritesItsCsv) {
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  AddBits(device);
  TOsciClient& client = Scope(device).GetClient(0);
  const TRef<TSLStorageObject> stored =
      CurrentStorageManager().GetObjectForReading(DataPath("scope/recording.tvo"));
  client.LoadFromStorage(*stored);
  EXPECT_TRUE(client.HasData);
  EXPECT_EQ(client.Comment, "Four channels");
  EXPECT_DOUBLE_EQ(client.TimeOffset, -0.001);
  EXPECT_EQ(client.DisplaySettings->AxisX().DispUnit, "ms");
  std::ostringstream csv;
  client.WriteCsv(csv);
  // Opened in binary, so that the line ends are compared byte by byte as well.
  std::ifstream golden(std::string(test::kTestDataFolder) + "/scope/recording.csv", std::ios::binary);
  EXPECT_EQ(csv.str(), std::string(std::istreambuf_iterator<char>(golden), {}));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OsciFilesTest, RecordedSetupsExportedImportedOfflineAndExportedAgainAreTheSame) {
  TDevice& online = OpenScope();
  ASSERT_TRUE(DriveStarted());
  AddBits(online);
  TOsciService& service = Scope(online);
  TOsciClient& first = NewSetup(service, "Ramp and bits", 100, 2);
  UseVariable(service, first.Settings->GetChannel(0), "9000", "9001");
  // The key is made of name, address and bit: 2000h is 8192 in decimal, and the bit is 3.
  UseVariable(service, first.Settings->GetChannel(3), "User Defined", "Bits_8192_3");
  first.SetComment("First\rsetup");
  // Both setups have to end with oscDataReady, so that the export carries recorded values and not
  // just settings.
  ASSERT_EQ(Measure(first).back(), oscDataReady);
  TOsciClient& second = NewSetup(service, "Sine and saw", 50, 1);
  UseVariable(service, second.Settings->GetChannel(1), "9000", "9002");
  UseVariable(service, second.Settings->GetChannel(2), "9000", "9005");
  second.DisplaySettings->GetAxis(2).Color = 255;
  ASSERT_EQ(Measure(second).back(), oscDataReady);
  ASSERT_TRUE(Transfer(online, "online.tvk", &TConfigurationTransfer::StartExportAll));
  const Strings exported = OscilloscopeItems("online.tvk");
  ASSERT_EQ(exported.size(), 3u);  // with "Default"
  // The online device is shut down and destroyed before the offline one is opened. What was
  // exported lives on in the file and in the strings read from it.
  ASSERT_TRUE(ShutDown(online));
  manager_.DestroyDevice(online);

  TDevice& offline = OpenScope("DriveScopeOffline", ProgramPath(folder_.Path("online.tvk")));
  ASSERT_TRUE(DriveStarted());
  // The offline drive is a new device without the user-defined variable, which the first setup
  // refers to by its key, so it is added again before the import.
  AddBits(offline);
  ASSERT_TRUE(Transfer(offline, "online.tvk", &TConfigurationTransfer::StartImportAll));
  EXPECT_EQ(SetupNames(Scope(offline)), (Strings{"Default", "Ramp and bits", "Sine and saw"}));
  EXPECT_DOUBLE_EQ(Scope(offline).GetIncrTime(), 0.0005);
  ASSERT_TRUE(Transfer(offline, "offline.tvk", &TConfigurationTransfer::StartExportAll));
  // The import replaced nothing and lost nothing if the second export gives the same texts in the
  // same order, recorded values included.
  EXPECT_EQ(OscilloscopeItems("offline.tvk"), exported);
}

TEST_F(OsciFilesTest, ChannelDataBeyondTheDrivesChannelsAreIgnored) {
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  // Six entries for a drive of four channels: the first has two values, the next three are empty,
  // and the fifth and sixth have data that no channel can take.
  folder_.WriteFile("six.tvo",
                    "[D /ChanDataArray [A [D /DataArray [A 1.0 2.0 ] ] [D ] [D ] [D ] "
                    "[D /DataArray [A 5.0 ] ] [D /DataArray [A 6.0 7.0 8.0 ] ] ] ]");
  const TRef<TSLStorageObject> stored =
      CurrentStorageManager().GetObjectForReading(ProgramPath(folder_.Path("six.tvo")));
  // The same data goes in by both ways, first as the recording given to CreateClient and then
  // through LoadFromStorage. Neither may throw, add channels or show a box.
  TOsciClient& client =
      Scope(device).CreateClient("Six", &As<TSLDictionary>(stored->GetData()), true);
  EXPECT_EQ(client.GetChanData(0).GetNumberOfValues(), 2);
  EXPECT_EQ(client.GetChanData(0).GetData(1), 2.0);
  client.LoadFromStorage(*stored);
  EXPECT_EQ(client.GetChanDataCount(), 4);
  EXPECT_EQ(client.GetChanData(0).GetNumberOfValues(), 2);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OsciFilesTest, AnUnusableDescriptionOfAnOfflineItemIsRefused) {
  // The item list is empty, so the offline device starts without any setup, and the count of 0 at
  // the end shows that the refused ones left none behind.
  folder_.WriteFile("scope.tvk",
                    "[D /Info [D /Type 'Tavrio configuration' /Version 3 /Trees [A [D /TreeLevel 1 "
                    "/TreeName 'Scope_T1_V1' ] ] ] /Items [A ] ]");
  TDevice& device = OpenScope("DriveScopeOffline", ProgramPath(folder_.Path("scope.tvk")));
  ASSERT_TRUE(DriveStarted());
  TOsciService& service = Scope(device);
  // Each description differs in one value from a usable one with 4 channels, 2 trigger channels,
  // an increment time of 0.0005 and a buffer of 4096. The message must name that value.
  const struct {
    const char* description;
    const char* fault;
  } cases[] = {
      {"/AddrRes 3 /IncrTime 0.0005 /MaxBufSize 4096 /ChanCount 5 /TrigChanCount 2",
       "ChanCount = 5"},
      {"/AddrRes 3 /IncrTime 0.0005 /MaxBufSize 4096 /ChanCount 4 /TrigChanCount 3",
       "TrigChanCount = 3"},
      {"/AddrRes 3 /IncrTime 0.0 /MaxBufSize 4096 /ChanCount 4 /TrigChanCount 2", "IncrTime = 0"},
      {"/AddrRes 3 /IncrTime 0.0005 /MaxBufSize 0 /ChanCount 4 /TrigChanCount 2", "MaxBufSize = 0"},
  };
  for (const auto& c : cases) {
    const TRef<TSLObject> recording = CurrentStorageManager().StringToObject(
        std::string("[D /OsciDescription [D ") + c.description + " ] ]");
    try {
      service.CreateClient("Refused", &As<TSLDictionary>(recording.Get()), true);
      ADD_FAILURE() << c.fault;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), std::string("TOsciService.CreateClient: the recording's oscilloscope "
                                         "description is not usable (") +
                                 c.fault + ")");
    }
  }
  EXPECT_EQ(service.GetClientCount(), 0);
  // Still 4, so the refused description with 5 channels has not been taken over in part.
  EXPECT_EQ(service.GetChanCount(), 4);
}

TEST_F(OsciFilesTest, SetupsGetUniqueNamesAndNoNameTwice) {
  TDevice& device = OpenScope();
  ASSERT_TRUE(DriveStarted());
  TOsciService& service = Scope(device);
  // The setup present after the start is removed, so that the names below start from an empty
  // list.
  service.RemoveClient(0);
  for (const char* name : {"Scope", "Scope", "Scope", "Scope (2)", ""}) {
    service.CreateClient(name, nullptr, false);
  }
  // A copy gets "_copy" after the name and then goes through the same search for a free name, so
  // the second copy of "Scope" becomes "Scope_copy (2)".
  service.DuplicateClient(service.GetClient(0));
  service.DuplicateClient(service.GetClient(0));
  EXPECT_EQ(SetupNames(service), (Strings{"Scope", "Scope (2)", "Scope (3)", "Scope (4)",
                                          "Untitled", "Scope_copy", "Scope_copy (2)"}));
  EXPECT_EQ(service.IndexOfClient("SCOPE (3)"), 2);
  EXPECT_EQ(service.GetClient(6).ModelItem->Caption(), "Scope_copy (2)");

  try {
    // Setup 0 is called "Scope", and names are compared without regard to case, so "scope" is
    // taken for setup 1. The message quotes the name as it was asked for.
    service.RenameClient("scope", 1);
    ADD_FAILURE() << "renamed to a name taken";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TOsciService.RenameClient: a setup named 'scope' already exists");
  }
  service.RenameClient("SCOPE (2)", 1);  // its own name in other letters
  service.RenameClient("Ramp", 4);
  EXPECT_EQ(service.GetClient(4).ModelItem->Caption(), "Ramp");
  EXPECT_TRUE(service.ChangeFlags() & ocRenamed);
  service.RemoveClient(service.IndexOfClient("Ramp"));
  EXPECT_EQ(service.IndexOfClient("Ramp"), -1);
  // Seven setups less the removed one: the model item of a setup goes with it.
  EXPECT_EQ(service.ModelItem().GetChildCount(), 6);
  // The change flags stay set until the program is pumped, which is why ocRenamed could still be
  // read above.
  EXPECT_TRUE(PumpUntil([&] { return service.ChangeFlags() == 0; }));

  TDataItem item;
  item.InitDictionary();
  // The item is asked for by the setup's index and carries its new spelling. It holds Info alone
  // at this point, without a Data entry.
  service.DataInterface().GetItem(1, item);
  EXPECT_EQ(
      CurrentStorageManager().ObjectToString(item.Dictionary()),
      "[D /Info [D /Name 'SCOPE (2)' /Path 'Oscilloscope' /Type 'Oscilloscope' /Version 1 ] ] ");
  // The item of a removed setup would be written into a file as if saved.
  TDataItem removed;
  removed.InitDictionary();
  removed.SetName("Ramp");
  TExecuteControl control;
  control.StepType = dsExport;
  control.Item = &removed;
  EXPECT_EQ(test::MessageOf([&] { service.DataInterface().Execute(control); }),
            "the setup no longer exists");
  EXPECT_FALSE(removed.Dictionary()->Exists("Data"));
}

}  // namespace
}  // namespace tav
