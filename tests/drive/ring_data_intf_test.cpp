// The configuration-file items "Errors" and "Messages": an online export reads the ring first, an
// offline import shows the stored lists with their help texts, an online device takes none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "device/config/data_interface.h"
#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "drive/errors/errors_service.h"
#include "drive/messages/messages_service.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "tests/drive/drive_operation_fixture.h"

namespace tav {
namespace {

// The steps run directly on the services' data interfaces. Run carries one out and returns its
// log, while EmptyItem and Exported prepare an item and take the stored list out of it again.
class RingDataIntfTest : public testing::Test, public test::DriveOperationFixture {
 protected:
  // One step of the type on the item through the interface, run to its end; the lines it logged
  // and what it raised, after "raised: ".
  static std::vector<std::string> Run(TDataInterface& data_interface, int32_t step_type,
                                      TDataItem& item) {
    std::vector<std::string> log;
    TExecuteControl control;
    control.StepType = step_type;
    control.Item = &item;
    // An exception ends here and becomes a log line, so it does not leave the loop that runs the
    // step. Repeat is cleared because the control would otherwise run the failed step again and
    // the wait below would not end.
    control.OnExecute = [&data_interface, &log](TExecuteControl& running) {
      try {
        data_interface.Execute(running);
      } catch (const Exception& e) {
        running.Repeat = false;
        log.push_back("raised: " + e.Message());
      }
    };
    control.OnLog = [&log](const std::string& line) { log.push_back(line); };
    control.Execute(nullptr);
    // A step may need several passes, as an export that waits for the drive does. The wait also
    // protects the locals: the callbacks hold references to log and control, which must not be
    // used after the return.
    RunUntil([&control] { return control.State() == TExecuteControl::csIdle && !control.Waiting(); });
    return log;
  }
  // The stored list of the interface's item as an export writes it.
  static const TSLArray& Exported(TDataItem& item, const std::string& key) {
    // The result refers into the item's dictionary, so the item has to outlive it.
    return As<TSLArray>(As<TSLDictionary>(item.Dictionary()->GetObjWithName("Data"))
                            .GetObjWithName(key));
  }
  static TDataItem EmptyItem() {
    TDataItem item;
    // The dictionary has to exist before an interface fills the item.
    item.InitDictionary();
    return item;
  }
};

TEST_F(RingDataIntfTest, EachServiceHasOneItemForOfflineDevicesOnly) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    SettleRings(window);
    const struct {
      TDataInterface& data_interface;
      const char* name;
      int32_t image;
      const char* item;
    } cases[] = {{Errors().DataInterface(), "Errors", 107, "Errors List"},
                 {Messages().DataInterface(), "Messages", 58, "Messages List"}};
    for (const auto& c : cases) {
      EXPECT_EQ(c.data_interface.Name, c.name);
      EXPECT_EQ(c.data_interface.ImageIndex, c.image);
      // The item is offered for import on offline devices only; the online export test shows that
      // an online import leaves the list alone.
      EXPECT_EQ(c.data_interface.ImportFlags, TDataInterface::kOffline);
      EXPECT_EQ(c.data_interface.GetTypeCount(), 1);
      EXPECT_EQ(c.data_interface.GetTypeName(0), c.name);
      // There is one type, so index 1 is already out of range and throws.
      EXPECT_THROW(c.data_interface.GetTypeName(1), Exception);
      ASSERT_EQ(c.data_interface.GetItemCount(), 1);
      TDataItem item = EmptyItem();
      c.data_interface.GetItem(0, item);
      const TSLDictionary& info = item.GetInfoDict();
      EXPECT_EQ(info.GetString("Type"), c.name);
      EXPECT_EQ(info.GetInteger("Version"), 1);
      EXPECT_EQ(info.GetString("Name"), c.item);
      EXPECT_EQ(info.GetString("Path"), c.name);
    }
  });
}

TEST_F(RingDataIntfTest, AnOnlineExportReadsTheRingFirst) {
  // The first three values of an entry are its source, its code and its time in milliseconds.
  // 4097, 224 and 2000 come back below as "Interface", "Bus off" and "000000:00:02.000".
  drive_.Rings().AddEntry(sim::DriveRings::kErrors, {4096, 5, 1000, {}});
  drive_.Rings().AddEntry(sim::DriveRings::kErrors, {4097, 224, 2000, {}});
  drive_.Rings().AddEntry(sim::DriveRings::kMessages, {33, 1, 3000, {}});
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    // The count is taken after both services have settled, so the difference at the end belongs to
    // the two exports alone: two requests for each of the two reads.
    const int before = CountRequests("04 03");
    TDataItem errors = EmptyItem();
    EXPECT_EQ(Run(Errors().DataInterface(), dsExport, errors), std::vector<std::string>{});
    const TSLArray& stored_errors = Exported(errors, "ErrArray");
    ASSERT_EQ(stored_errors.GetCount(), 2);
    // The export lists the newest entry first, so index 0 is the error that was added last.
    const auto& newest = As<TSLDictionary>(stored_errors.GetObjAtIndex(0));
    EXPECT_EQ(newest.GetString("Time"), "000000:00:02.000");
    EXPECT_EQ(newest.GetString("Caption"), "Bus off");
    EXPECT_EQ(newest.GetString("Source"), "Interface");
    EXPECT_EQ(newest.GetInteger("ErrorCode"), 224);
    EXPECT_EQ(newest.GetInteger("SourceID"), 4097);

    TDataItem messages = EmptyItem();
    EXPECT_EQ(Run(Messages().DataInterface(), dsExport, messages), std::vector<std::string>{});
    const TSLArray& stored_messages = Exported(messages, "MsgArray");
    ASSERT_EQ(stored_messages.GetCount(), 1);
    const auto& message = As<TSLDictionary>(stored_messages.GetObjAtIndex(0));
    EXPECT_EQ(message.GetString("Time"), "000000:00:03.000");
    EXPECT_EQ(message.GetString("Source"), "Drive");
    EXPECT_EQ(message.GetString("Caption"), "Drive ready");
    EXPECT_EQ(CountRequests("04 03"), before + 4);  // a pointer before and after each read

    // Online the stored lists are not taken.
    EXPECT_TRUE(Run(Errors().DataInterface(), dsImport, messages).empty());
    EXPECT_EQ(Errors().ErrCount(), 2);
  });
}

// The list the program held before is not the drive's: the item raises with the reason and
// holds no list, and the next export reads the ring again.
TEST_F(RingDataIntfTest, AnExportWhoseReadFailsRaisesWithTheReasonAndSavesNoList) {
  drive_.Rings().AddEntry(sim::DriveRings::kErrors, {4096, 5, 1000, {}});
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    // This read gives the program a list of one error. An export that fell back on that list after
    // a failed read would then save it, which the check for "Data" would reveal.
    ReadRing(Errors());
    drive_.Rings().AddEntry(sim::DriveRings::kErrors, {4096, 6, 2000, {}});
    // The count of 1 refuses a single request, so the first export fails and the second one finds
    // the drive answering again.
    drive_.Rings().Refuse(0xB2, 1);
    TDataItem failed = EmptyItem();
    // The log must hold this one line: the reason is raised with the names of the drive and its
    // port, and nothing else is reported.
    EXPECT_EQ(Run(Errors().DataInterface(), dsExport, failed),
              std::vector<std::string>{
                  "raised: The error log of BOX1 on COM3 could not be read: Time out: No "
                  "response from controller"});
    // The key itself is missing. An empty list would look like a drive without errors.
    EXPECT_FALSE(failed.Dictionary()->Exists("Data"));

    TDataItem read = EmptyItem();
    EXPECT_EQ(Run(Errors().DataInterface(), dsExport, read), std::vector<std::string>{});
    // Two entries prove that the ring was read again, since the list held before had just the
    // first.
    EXPECT_EQ(Exported(read, "ErrArray").GetCount(), 2);
  });
}

TEST_F(RingDataIntfTest, AnOfflineImportShowsTheStoredListsWithTheirHelpTexts) {
  // The expected dialogs and the work after the login are all set before Login below, because that
  // call runs through them.
  ExpectOfflineDialog(ProgramPath(DataFile("errors_messages.tvk")), "guest", "");
  ExpectLoginWindow();
  ExpectImport("The configuration was imported");
  after_login_ = [this](TTreeAppForm& window) {
    Settle(window);
    ASSERT_EQ(Errors().ErrCount(), 2);
    const TError& known = Errors().ErrAtIndex(0);
    EXPECT_EQ(known.Time, "000012:03:04.500");
    EXPECT_EQ(known.Caption, "Following error");
    // The file's entries get their help texts by lookup, as after an online read. The parameter
    // appears as "04d2h", the hexadecimal form of 1234.
    EXPECT_EQ(known.Properties().GetInfoText("English"),
              "The axis lags.\rCheck 04d2h (Position) & 09999.");
    // The second error finds no help text and is still listed.
    EXPECT_EQ(Errors().ErrAtIndex(1).Properties().GetInfoCount(), 0);
    ASSERT_EQ(Messages().MsgCount(), 2);
    EXPECT_EQ(Messages().MsgAtIndex(1).Caption, "$00FF reached");
    // No request for a ring went out, so both lists come from the file alone.
    EXPECT_EQ(CountRequests("04 01"), 0);
  };
  EXPECT_EQ(Login(1, {"-NoAuto", "-INIFile:DriveOffline.ini"}).devices,
            std::vector<std::string>{"Drive offline"});
}

}  // namespace
}  // namespace tav
