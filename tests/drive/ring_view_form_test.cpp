// The error log and messages windows beside the device tree: rows, sorting, the clock, the
// Object Inspector and saving.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "drive/errors/errors_service.h"
#include "drive/forms/err_view_form.h"
#include "drive/forms/msg_view_form.h"
#include "drive/messages/messages_service.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "tests/drive/drive_operation_fixture.h"

namespace tav {
namespace {

// Logs in to a simulated drive and opens the ring windows beside the tree. Rows come from stored
// data instead of ring reads, so the tests know the exact contents.
class RingViewFormTest : public testing::Test, public test::DriveOperationFixture {
 protected:
  // Selects the entry below the device and runs until its window is the current one. The reference
  // returned belongs to the view and must not be used once that is gone.
  template <class TViewForm>
  static TViewForm& Shown(TTreeAppForm& window, const std::string& entry) {
    window.SelectPath(DevicePath() + "\\" + entry);
    TViewForm* form = nullptr;
    RunUntil([&] {  // the window may show the entry's view on a later pass
      TApplicationView* view = window.CurrentView();
      // The previous entry's view may still be current; the cast gives null for it, so the wait
      // goes on until the right type of form appears.
      form = view ? dynamic_cast<TViewForm*>(view->Panel()->Owner()) : nullptr;
      return form != nullptr;
    });
    return *form;
  }

  // Three stored errors, as a configuration file holds them.
  static void LoadErrors() {
    const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
    const TRef<TSLArray> list = MakeRef<TSLArray>();
    // The times are deliberately out of order, 2 h, 10 h and 1 h 30 min, so a list that did not
    // sort would show.
    const struct {
      const char* time;
      int code;
      const char* caption;
      const char* source;
    } rows[] = {{"000002:00:00.000", 5, "Following error", "Motion Control"},
                {"000010:00:00.000", 224, "Bus off", "Interface"},
                {"000001:30:00.000", 6, "limit reached", "Motion Control"}};
    for (const auto& row : rows) {
      const TRef<TSLDictionary> entry = MakeRef<TSLDictionary>();
      entry->SetString("Time", row.time);
      entry->SetString("Source", row.source);
      entry->SetString("Caption", row.caption);
      entry->SetInteger("ErrorCode", row.code);
      entry->SetInteger("SourceID", 4096);
      // Inserting at the current count appends and keeps the order of the table.
      list->InsObjAtIndex(list->GetCount(), entry.Get());
    }
    data->SetObjWithName("ErrArray", list.Get());
    Errors().LoadErrors(*data);
  }

  // Two stored messages.
  static void LoadMessages() {
    const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
    const TRef<TSLArray> list = MakeRef<TSLArray>();
    for (const auto& [time, source, caption] :
         {std::tuple{"000000:00:06.000", "Drive", "Drive ready"},
          std::tuple{"000000:00:01.000", "Axis", "$00FF reached, First text"}}) {
      const TRef<TSLDictionary> entry = MakeRef<TSLDictionary>();
      entry->SetString("Time", time);
      entry->SetString("Source", source);
      entry->SetString("Caption", caption);
      list->InsObjAtIndex(list->GetCount(), entry.Get());
    }
    data->SetObjWithName("MsgArray", list.Get());
    Messages().LoadMessages(*data);
  }

  // Column 0 is the item's caption and the others are its subitems, hence the shift: column 2 is
  // SubItem(1).
  static std::vector<std::string> Column(const TListView& list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) {
      texts.push_back(column == 0 ? list.Item(i)->Caption() : list.Item(i)->SubItem(column - 1));
    }
    return texts;
  }
};

using Strings = std::vector<std::string>;

// Time descending is the starting order. A click on the column already sorted reverses it, and a
// click on another one starts ascending.
TEST_F(RingViewFormTest, TheErrorLogListsNewestFirstAndSortsByTheColumnClicked) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    SettleRings(window);
    auto& form = Shown<TErrViewForm>(window, "Errors");
    EXPECT_EQ(form.ListView1->ColumnCount(), 4);
    EXPECT_EQ(form.ListView1->Column(2).Caption, "Error Message");
    EXPECT_EQ(form.StatusBar->PanelText(0), "Errors");
    LoadErrors();
    // The window takes over the loaded list on a later pass, so the rows have to be awaited.
    RunUntil([&] { return form.ListView1->Count() == 3; });
    EXPECT_EQ(Column(*form.ListView1, 0),
              (Strings{"000010:00:00.000", "000002:00:00.000", "000001:30:00.000"}));
    // Codes are shown as four hexadecimal digits: 224 is 00e0h.
    EXPECT_EQ(Column(*form.ListView1, 1), (Strings{"00e0h", "0005h", "0006h"}));
    form.ListView1->UserColumnClick(0);  // oldest first
    EXPECT_EQ(Column(*form.ListView1, 0).front(), "000001:30:00.000");
    form.ListView1->UserColumnClick(2);  // by message, any letter case
    EXPECT_EQ(Column(*form.ListView1, 2),
              (Strings{"Bus off", "Following error", "limit reached"}));
    // The second click on the same column turns it to descending.
    form.ListView1->UserColumnClick(2);
    EXPECT_EQ(Column(*form.ListView1, 2).front(), "limit reached");
    EXPECT_TRUE(form.SortDescending());
  });
}

TEST_F(RingViewFormTest, ASelectedRowShowsItsErrorInTheInspector) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    SettleRings(window);
    auto& form = Shown<TErrViewForm>(window, "Errors");
    LoadErrors();
    RunUntil([&] { return form.ListView1->Count() == 3; });
    ASSERT_NE(PropertyInspector, nullptr);
    form.ListView1->SetSelected(form.ListView1->Item(1));  // code 5
    // The row's Data points at the service's error, so the inspector can be checked for that very
    // object and not for an equal one.
    const auto* error = static_cast<TError*>(form.ListView1->Item(1)->Data);
    EXPECT_TRUE(PropertyInspector->IsShowing(&error->Properties()));
    EXPECT_EQ(error->Properties().Title, "Error");
    // The loaded entry has no such text, only a time, two names and two numbers, so the
    // explanation is not taken from the stored data.
    EXPECT_EQ(error->Properties().GetInfoText("English"),
              "The axis lags.\rCheck 04d2h (Position) & 09999.");
  });
}

TEST_F(RingViewFormTest, SavingWritesTheListInItsOrder) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    auto& form = Shown<TErrViewForm>(window, "Errors");
    // The enabled state is worked out in Update, so it is called before each check. With an empty
    // list there is nothing to save.
    form.SaveAct->Update();
    EXPECT_FALSE(form.SaveAct->Enabled());
    LoadErrors();
    RunUntil([&] { return form.ListView1->Count() == 3; });
    form.SaveAct->Update();
    ASSERT_TRUE(form.SaveAct->Enabled());
    const std::string file = run_.UserFile("errors.txt");
    // The file name is handed to the dialog before Execute, which asks for it.
    run_.dialogs.ExpectFileDialog(file);
    form.SaveAct->Execute();
    // The whole file is compared with a stored sample, so order, columns and line ends count too.
    EXPECT_EQ(ReadFile(file), ReadFile(DataFile("errors.txt")));

    auto& messages = Shown<TMsgViewForm>(window, "Messages");
    LoadMessages();
    RunUntil([&] { return messages.ListView1->Count() == 2; });
    const std::string messages_file = run_.UserFile("messages.txt");
    run_.dialogs.ExpectFileDialog(messages_file);
    messages.SaveAct->Execute();
    EXPECT_EQ(ReadFile(messages_file), ReadFile(DataFile("messages.txt")));
  });
}

// The clock costs a request to the drive, so it may run just while a window shows it.
TEST_F(RingViewFormTest, TheClockShowsOnceASecondWhileAWindowIsConnected) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    SettleRings(window);
    EXPECT_EQ(Errors().ControllerTime(), "");
    const int before = CountRequests("88 01 C0 17");
    // Three seconds in ticks of 100 ms would be enough for several requests if the clock ran.
    RunTicksFor(3000, 100);
    EXPECT_EQ(CountRequests("88 01 C0 17"), before);  // no window: no clock
    auto& form = Shown<TMsgViewForm>(window, "Messages");
    RunTicksUntil(100, [&] { return !form.StatusBar->PanelText(1).empty(); });
    EXPECT_EQ(form.StatusBar->PanelText(1), "Actual Controller Time : 000012:03:04");
    const int shown = CountRequests("88 01 C0 17");
    // Stops at the first new request; the count of exactly one more shows that a tick does not
    // send several.
    RunTicksUntil(100, [&] { return CountRequests("88 01 C0 17") > shown; });
    EXPECT_EQ(CountRequests("88 01 C0 17"), shown + 1);
  });
}

}  // namespace
}  // namespace tav
