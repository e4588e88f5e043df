// The command table service on the simulated drive: the start-up upload of the drive's table,
// the download of an edited table and its upload, the configuration item and the failures.
#include "drive/command_table/command_table_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/composition/system_components.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "comm/server/vesk_server.h"
#include "device/model/model_item.h"
#include "drive/command_table/ct_data_interface.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "runtime/msg_dlg_types.h"
#include "tests/drive/command_table_fixture.h"
#include "tests/sim/drive_layout.h"
#include "tests/support/temp_folder.h"
#include "tools/export/raw_data_check_form.h"
#include "ui/application.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// Reduces the parameters to their bare numbers, so that a whole entry compares with one list, in
// parameter order.
std::vector<int64_t> Values(const TCommandTableEntry& entry) {
  std::vector<int64_t> values;
  for (const TMotionCmdParValue& value : entry.ParValues) values.push_back(value.Value);
  return values;
}

class CommandTableServiceTest : public testing::Test, public test::CommandTableFixture {
 protected:
  // The list of trees is a parameter so that a derived fixture can log in to a drive without the
  // table's module.
  explicit CommandTableServiceTest(const std::vector<std::string>& more_trees = {"DrvCt_T1_V1"})
      : CommandTableFixture(more_trees) {}
};

// The transfers on drives whose addresses count bytes and on those whose addresses count words.
class CommandTableMemoryTest : public testing::TestWithParam<sim::MemoryKind>,
                               public test::CommandTableFixture {
 protected:
  // GetParam() can be used this early because GoogleTest sets the parameter before it constructs
  // the test object.
  CommandTableMemoryTest() : CommandTableFixture({"DrvCt_T1_V1"}, GetParam().layout) {}
};

// The kind's name becomes the suffix of the test name, so it has to be unique among the kinds and
// made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, CommandTableMemoryTest, testing::ValuesIn(sim::MemoryKinds()),
                         [](const auto& kind) { return std::string(kind.param.name); });

// Checks the preset table as the start-up upload delivers it: entry 1 with a catalogue command,
// entry 2 with IDs the catalogue lacks, entry 3 with a name of full length and entry 4 undefined.
TEST_P(CommandTableMemoryTest, StartsOnceTheStartUpUploadShowsTheDrivesTable) {
  Login([](TTreeAppForm&) {
    TCommandTableService& service = Table();
    EXPECT_EQ(service.GetEntryCount(), 16);
    EXPECT_EQ(service.ModelItem().Caption(), "Command Table");
    EXPECT_FALSE(service.Modified());
    const TCommandTableEntry& home = service.GetEntry(1);
    ASSERT_TRUE(home.EntryDefined);
    EXPECT_EQ(home.Name, "Go Home");
    EXPECT_EQ(home.MotionCmd->Name, "Move To Position");
    EXPECT_EQ(Values(home), (std::vector<int64_t>{1000, 2, 10, 10}));
    EXPECT_EQ(home.NextSeqCmdID, 2);
    const TCommandTableEntry& custom = service.GetEntry(2);
    ASSERT_TRUE(custom.EntryDefined);
    // IDs without a catalogue command do not make the entry undefined: it gets the shared unknown
    // command and keeps its own 0x12 and 3 in the raw fields.
    EXPECT_EQ(custom.MotionCmd, service.UnknownCommand());
    EXPECT_EQ(custom.RawMasterID, 0x12);
    EXPECT_EQ(custom.RawSubID, 3);
    EXPECT_EQ(custom.ParValues.at(0).Value, 0x1234);
    EXPECT_EQ(custom.NextSeqCmdID, -1);
    // The trailing blank belongs to the name: with it the text has 16 characters, exactly the name
    // field of the drive's image, so nothing may trim it.
    EXPECT_EQ(service.GetEntry(3).Name, "Stop At The End ");
    EXPECT_FALSE(service.GetEntry(4).EntryDefined);
  });
}

// Follows an edit to the drive's memory and back. The first half compares the bytes written; the
// second spoils the PC copy and lets the upload restore it.
TEST_P(CommandTableMemoryTest, ADownloadedEntryIsInTheDrivesImageAndUploadsBack) {
  Login([this](TTreeAppForm&) {
    TCommandTableService& service = Table();
    const TMotionCmd* write = service.FindMotionCmd(2, 1);
    std::vector<TMotionCmdParValue> values;
    // Sizes the list for the command and fills in its defaults, so the indexes 0 and 1 below
    // exist.
    service.ResetParameterValues(write, values);
    values[0].Value = -2;
    values[1].Value = 1;
    service.SetEntry(1, "Set", 2, values, write);
    service.DeleteEntry(3);
    EXPECT_TRUE(service.Modified());
    service.RequestDownload(false, nullptr);
    Transferred();
    EXPECT_FALSE(service.Modified());
    EXPECT_EQ(CountRequests("94 08"), 1);
    const std::string image = table_.Entry(1);
    // The numbers are stored low byte first: 02 00 is the next entry 2, 10 02 is 0210h from master
    // ID 2 and sub ID 1, FE FF is -2 and 01 00 is 1.
    EXPECT_EQ(image.substr(0, 10), std::string("\x01\xA7\x02\x00\x10\x02\xFE\xFF\x01\x00", 10));
    // The name starts at byte 38, behind 6 leading bytes and 32 parameter bytes, and is padded
    // with zeros to 16 bytes.
    EXPECT_EQ(image.substr(38, 16), std::string("Set") + std::string(13, '\0'));
    // The 10 bytes from 54 to the end of the 64-byte image are filled with FF.
    EXPECT_EQ(image.substr(54), std::string(10, '\xFF'));
    // Entry 2 was not edited, yet the download writes it too. Its unknown IDs 0x12 and 3 give
    // 1230h, stored as 30 12, followed by the value 1234h as 34 12.
    EXPECT_EQ(table_.Entry(2).substr(4, 4), std::string("\x30\x12\x34\x12", 4));
    // A deleted entry is written as 64 bytes of FF, which the upload below reads as undefined
    // again.
    EXPECT_EQ(table_.Entry(3), std::string(64, '\xFF'));

    // The PC copy now differs from the drive, so only a real upload can bring entry 1 back and
    // clear the modified state.
    service.DeleteEntry(1);
    service.RequestUpload(false);
    Transferred();
    EXPECT_FALSE(service.Modified());
    EXPECT_EQ(Values(service.GetEntry(1)), (std::vector<int64_t>{-2, 1}));
    EXPECT_EQ(service.GetEntry(1).Name, "Set");
    EXPECT_FALSE(service.GetEntry(3).EntryDefined);
  });
}

// Runs the import as its three steps. The import step changes only the PC copy; the download to
// the drive happens in the end step, once for the whole import.
TEST_F(CommandTableServiceTest, AnOnlineImportReportsWhatItCannotTakeAndDownloadsAtItsEnd) {
  Login([this](TTreeAppForm&) {
    TCommandTableService& service = Table();
    TDataItem item = StoredItem();
    // The message has to be announced before the steps run, because it appears in the middle of
    // the import step.
    run_.dialogs.ExpectMessage(
        "Entry with ID 2 could not be imported! Unknown Entry Version ID!", mrOk);
    // The requests are counted from here, so the check further down measures this import alone and
    // needs no knowledge of what the login sent.
    const int downloads = CountRequests("94 08");
    RunStep(dsBegin, nullptr);
    RunStep(dsImport, &item);
    EXPECT_TRUE(service.Modified());
    RunStep(dsEnd, nullptr);
    EXPECT_EQ(CountRequests("94 08"), downloads + 1);
    EXPECT_FALSE(service.Modified());
    EXPECT_EQ(service.GetEntry(1).MotionCmd->Name, "Jump To Entry");
    EXPECT_EQ(Values(service.GetEntry(1)), (std::vector<int64_t>{3, 6080}));
    // The refused entry 2 ends up undefined: the drive's former custom command is not kept in its
    // place, although the import goes on with entry 3.
    EXPECT_FALSE(service.GetEntry(2).EntryDefined);
    const TCommandTableEntry& raw = service.GetEntry(3);
    EXPECT_TRUE(raw.HasUnknownCommand());
    EXPECT_FALSE(service.GetEntry(4).EntryDefined);
    // The unknown IDs and their bytes go back to the drive as they came.
    EXPECT_EQ(table_.Entry(3).substr(0, 10), std::string("\x01\xA7\x01\x00\x30\x12\x34\x12\x78\x56", 10));
    // Bytes 36 and 37 are the last two of the 32 parameter bytes, so this shows that an unknown
    // command's bytes survive up to the end of the field.
    EXPECT_EQ(table_.Entry(3).substr(36, 2), std::string("\xFF\xFF", 2));

    TDataItem exported;
    // The export step writes into the dictionary of the item it is given, so one has to be there
    // first.
    exported.InitDictionary();
    RunStep(dsExport, &exported);
    const auto& records = As<TSLArray>(As<TSLDictionary>(exported.Dictionary()->GetObjWithName("Data"))
                                           .GetObjWithName("CommandTableArray"));
    // The array has a record for every entry, defined or not, which is why a record's index is its
    // entry number less one.
    ASSERT_EQ(records.GetCount(), 16);
    // Index 2 is entry 3, the one with the unknown IDs.
    const auto& stored_raw = As<TSLNamedCollection>(records.GetObjAtIndex(2));
    EXPECT_EQ(stored_raw.GetInteger("MotionCmdMasterID"), 0x12);
    EXPECT_EQ(stored_raw.GetInteger("MotionCmdSubID"), 3);
    EXPECT_EQ(As<TSLArray>(stored_raw.GetObjWithName("MotionCmdParArray")).GetCount(), 16);
  });
}

// The export is compared byte for byte with a stored block, behind a file that already has
// content.
TEST_F(CommandTableServiceTest, TheRawDataExportAppendsTheBlockOfEveryDefinedEntry) {
  Login([](TTreeAppForm&) {
    TCommandTableService& service = Table();
    const TCommandTableEntry& stop = service.GetEntry(3);
    // The new name has 20 characters, more than the 16 the drive's image holds, so the expected
    // block also settles how the export treats a long name.
    service.SetEntry(3, "Stop At The End Now!", -1, stop.ParValues, stop.MotionCmd);
    test::TTempFolder folder;
    // These two lines stand for an export begun by someone else; they must still be there
    // afterwards, ahead of the table's block.
    folder.WriteFile("raw.pvl", "@FileType,PVL\r\n@FormatVersion,1\r\n");
    service.ExportText(folder.Path("raw.pvl"));
    EXPECT_EQ(folder.ReadFile("raw.pvl"),
              "@FileType,PVL\r\n@FormatVersion,1\r\n" + ReadFile(DataFile("cmdtab_block.txt")));
  });
}

// Takes the same export through the tree window's action, where the table is one choice in a
// dialog beside the device's own data.
TEST_F(CommandTableServiceTest, TheTreeWindowsRawDataExportEndsWithTheCommandTable) {
  Login([this](TTreeAppForm& window) {
    TCommandTableService& service = Table();
    const TCommandTableEntry& stop = service.GetEntry(3);
    service.SetEntry(3, "Stop At The End Now!", -1, stop.ParValues, stop.MotionCmd);
    const std::string file = run_.UserFile("raw.pvl");
    // The dialogs are announced in the order they appear, the selection first and the file name
    // second, and all before Execute, which runs them.
    run_.dialogs.ExpectModal("RawDataCheckForm", [](TForm& form) {
      auto& selection = dynamic_cast<TRawDataCheckForm&>(form);
      const TTreeNode& root = *selection.TreeView->Item(0);
      ASSERT_EQ(root.Count(), 2);
      EXPECT_EQ(root.Item(1)->Text(), "Command Table Entries");
      form.SetModalResult(mrOk);
    });
    run_.dialogs.ExpectFileDialog(file);
    // Enabled() tells the state found by the last Update, so the action has to be updated before
    // it is asked.
    window.ExportRawDataAct->Update();
    ASSERT_TRUE(window.ExportRawDataAct->Enabled());
    window.ExportRawDataAct->Execute();
    EXPECT_EQ(run_.dialogs.Verify(), "");
    const std::string text = ReadFile(file);
    // The middle of the file is the device's own data, so only the head and the table's block at
    // the end are compared.
    EXPECT_TRUE(text.starts_with("@FileType,PVL\r\n"));
    EXPECT_TRUE(text.ends_with(ReadFile(DataFile("cmdtab_block.txt"))));
  });
}

TEST_F(CommandTableServiceTest, AModifiedTableIsExportedOnlyWhenTheUserSaysSo) {
  Login([this](TTreeAppForm&) {
    Table().DeleteEntry(1);
    TDataItem exported;
    exported.InitDictionary();
    // The two answers cover both results of ConfirmExport: Abort gives false and Yes gives true,
    // with the same modified table each time.
    run_.dialogs.ExpectMessage("The command table was modified on the PC", mrAbort);
    EXPECT_FALSE(Table().ConfirmExport());
    run_.dialogs.ExpectMessage("The command table was modified on the PC", mrYes);
    EXPECT_TRUE(Table().ConfirmExport());
  });
}

// Emptying the PC copy and emptying the drive are separate decisions. After No the table here is
// empty and counts as modified, while the drive's entry 1 still begins with 01 A7.
TEST_F(CommandTableServiceTest, NoToTheDownloadOfTheEmptiedTableSendsNothing) {
  Login([this](TTreeAppForm&) {
    const int downloads = CountRequests("94 08");
    run_.dialogs.ExpectMessage("Delete the command table on the controller too", mrNo);
    Table().DeleteTable();
    Transferred();
    EXPECT_FALSE(Table().HasEntries());
    EXPECT_TRUE(Table().Modified());
    EXPECT_EQ(CountRequests("94 08"), downloads);
    EXPECT_EQ(table_.Entry(1).substr(0, 2), std::string("\x01\xA7", 2));
  });
}

TEST_F(CommandTableServiceTest, ADownloadToASilentDriveEndsWithItsErrorAndReleasesTheImport) {
  Login([this](TTreeAppForm&) {
    TCommandTableService& service = Table();
    TDataItem item = StoredItem();
    run_.dialogs.ExpectMessage("Unknown Entry Version ID!", mrOk);
    RunStep(dsBegin, nullptr);
    RunStep(dsImport, &item);
    // The drive falls silent only after the import step, so it is the download in the end step
    // that gets no answer.
    drive_.SetSilent(true);
    // The import names what failed among its items: the service shows nothing of its own.
    RunStep(dsEnd, nullptr, true);
    drive_.SetSilent(false);
    // The ticking loop is kept although the drive answers again, because the new login depends on
    // the clock moving on.
    RunTicking([] { return Table().DeviceOnline(); });  // logged in again, to log out
    EXPECT_TRUE(service.IsIdle());
    // A failed download leaves the imported entries in the PC copy and keeps them marked as
    // modified, so they can be sent again.
    EXPECT_TRUE(service.Modified());
    EXPECT_EQ(service.GetEntry(1).MotionCmd->Name, "Jump To Entry");
  });
}

TEST_F(CommandTableServiceTest, AnUploadWhoseReadTheDriveLeavesUnansweredEndsWithTheReason) {
  Login([this](TTreeAppForm&) {
    TCommandTableService& service = Table();
    // The counter is shared with the handler, which stays installed in the drive after this block
    // has ended. fetch_sub returns the value before the subtraction: the first read sees 1 and
    // gets no answer, the later ones see 0 or less and are answered from memory.
    auto unanswered = std::make_shared<std::atomic<int>>(1);
    drive_.SetCommand(0x30, [this, unanswered](const std::string& request) {
      return unanswered->fetch_sub(1) > 0 ? std::nullopt : drive_.Memory().Answer(request);
    });
    run_.dialogs.ExpectMessage("Reading the command table of " + service.Device().DescriptiveName() +
                                   " failed: Time out: No response from controller. Script "
                                   "aborted!",
                               mrOk);
    service.RequestUpload(false);
    // Waits for both ends of the failure, the service being idle and the message having been
    // shown, because either may come first.
    RunUntilTheUnansweredRequestTimedOut([&] { return service.IsIdle() && run_.dialogs.Verify().empty(); });
    // The failed upload has not touched the PC copy: entry 1 is still the one from the start-up
    // upload.
    EXPECT_EQ(service.GetEntry(1).Name, "Go Home");
    // Deleting the entry first makes the second upload provable: "Go Home" can now come only from
    // the drive.
    service.DeleteEntry(1);
    service.RequestUpload(false);
    Transferred();
    EXPECT_EQ(service.GetEntry(1).Name, "Go Home");
  });
}

// A drive whose modules name neither the table's size nor its address.
class CommandTableWithoutKeysTest : public CommandTableServiceTest {
 protected:
  CommandTableWithoutKeysTest() : CommandTableServiceTest({}) {}
};

// Without a table size from the drive the service offers its full 255 entries, and both transfers
// finish without a request.
TEST_F(CommandTableWithoutKeysTest, HasRoomFor255EntriesAndNeitherReadsNorWritesTheDrive) {
  Login([this](TTreeAppForm&) {
    TCommandTableService& service = Table();
    EXPECT_EQ(service.GetEntryCount(), 255);
    EXPECT_FALSE(service.HasEntries());
    const TMotionCmd* write = service.FindMotionCmd(2, 1);
    std::vector<TMotionCmdParValue> values;
    service.ResetParameterValues(write, values);
    // 255 is the highest entry number, so this also tests the upper end of the range.
    service.SetEntry(255, "Last", -1, values, write);
    const size_t requests = Requests().size();
    service.RequestDownload(false, nullptr);
    Transferred();
    // The download counts as done, and the modified state is cleared, although the number of
    // requests has not changed.
    EXPECT_FALSE(service.Modified());
    EXPECT_EQ(Requests().size(), requests);
  });
}

}  // namespace
}  // namespace tav
