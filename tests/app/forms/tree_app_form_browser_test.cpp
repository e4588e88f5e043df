// The UPID browser and the parameter wizard, opened from the parameter list and the watch window
// of the device tree window after a USER login on "COM3", which leads to the drive simulator on a
// pseudo-terminal, at a drive of the parameter list's and the watch window's test modules; the
// timer clock stands still, so that no answer comes too late.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/views/par_app_view_form.h"
#include "data/views/par_wizard_form.h"
#include "data/views/upid_browser_form.h"
#include "data/views/var_app_view_form.h"
#include "device/devices/device.h"
#include "device/views/application_view.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/support/hex_text.h"
#include "ui/application.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;
using Rows = std::vector<Strings>;

// The fixture seeds the simulated drive before a test logs in, and its own LoginThen carries a
// test to a settled parameter list. The static helpers read lists as plain strings, so whole rows
// and captions compare in one expectation. The browser and the wizard are modal, so a test
// registers its handler through run_.dialogs first and then executes the action that opens the
// dialog.
class TreeAppFormBrowserTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  TreeAppFormBrowserTest() : TreeAppFormFixture({"View_T1_V1", "WatchVars_T1_V1"}) {
    SetViewTreeValues();
    // Values lie low byte first: D2 04 is 04D2h, which is 1234, the UPID of Max speed.
    drive_.Memory().SetParameter(5030, std::string("\xD2\x04", 2));  // Speed link: Max speed
    // The explicit length 2 keeps the zero high byte; built from the bare literal, the string
    // would end after the first byte.
    drive_.Memory().SetParameter(7403, std::string("\x01\x00", 2));  // Side: Right
  }
  // The display mode is global and one test switches it to DEC. Put back here, it is restored even
  // when a test stops early at a failed ASSERT, and later tests can expect texts such as "04D2h".
  ~TreeAppFormBrowserTest() override { DisplayModes.UPIDDispMode = "HEX"; }

  // A USER login; then the window shows the directory below "Parameters" and check runs with
  // its list once read.
  void LoginThen(const std::string& directory,
                 std::function<void(TTreeAppForm&, TParAppViewForm&)> check) {
    // The qualified name is needed because this class's LoginThen hides the base's. Directory and
    // check are captured by value, so the callback has its own copies.
    TreeAppFormFixture::LoginThen("user", "u1", [directory, check](TTreeAppForm& window) {
      // ParametersPath dereferences the current device, so the path can be built only once there
      // is one.
      RunUntil([&window] { return window.CurrentDevice() != nullptr; });
      window.SelectPath(ParametersPath(window) + "\\" + directory);
      // This must follow SelectPath, since ShownList takes the form from whatever view is current
      // at that moment.
      TParAppViewForm& list = ShownList(window);
      Settle(list);
      check(window, list);
    });
  }

  // Without the escapes the path reads Project:\\NAME\Parameters, with the device's display name
  // for NAME.
  static std::string ParametersPath(TTreeAppForm& window) {
    return "Project:\\\\" + window.CurrentDevice()->GetDisplayName() + "\\Parameters";
  }
  // Call this only while a parameter directory is shown: the cast yields null for a view that
  // another kind of form owns, and the result is dereferenced unchecked.
  static TParAppViewForm& ShownList(TTreeAppForm& window) {
    return *dynamic_cast<TParAppViewForm*>(window.CurrentView()->Panel()->Owner());
  }
  static void Settle(TParAppViewForm& list) {
    // The list counts as read when its update action is enabled. Each poll calls Update() first,
    // so that Enabled() reflects the present state and not an earlier one.
    RunUntil([&list] {
      list.ActUpdate->Update();
      return list.ActUpdate->Enabled();
    });
  }
  static TListItem* Item(const TListView& list, const std::string& caption) {
    for (int i = 0; i < list.Count(); ++i) {
      if (list.Item(i)->Caption() == caption) return list.Item(i);
    }
    // ADD_FAILURE marks the test as failed but lets it run on, and the caller then gets null. A
    // caller that dereferences the row relies on the caption being there.
    ADD_FAILURE() << "no row " << caption;
    return nullptr;
  }
  static bool Listed(const TListView& list, const std::string& caption) {
    const Strings captions = Captions(list);
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
  }
  static Strings Captions(const TListView& list) {
    Strings captions;
    for (int i = 0; i < list.Count(); ++i) captions.push_back(list.Item(i)->Caption());
    return captions;
  }
  static Rows RowsOf(const TListView& list) {
    Rows rows;
    for (int i = 0; i < list.Count(); ++i) {
      const TListItem& item = *list.Item(i);
      // The caption comes first and the sub-items follow in column order, so a browser row reads
      // name, UPID, type, access.
      Strings row{item.Caption()};
      for (int s = 0; s < item.SubItemCount(); ++s) row.push_back(item.SubItem(s));
      rows.push_back(row);
    }
    return rows;
  }
  static void Select(TListView& list, const std::string& caption) {
    for (int i = 0; i < list.Count(); ++i) {
      // Returning here ends the search at the first match, so the failure below is reached only
      // when no row has the caption.
      if (list.Item(i)->Caption() == caption) return list.UserSelect({i}, i);
    }
    ADD_FAILURE() << "no row " << caption;
  }
  // Types the text into the browser's UPID edit and presses Enter.
  static void Type(TUPIDBrowserForm& browser, const std::string& text) {
    browser.UPIDEdt->UserFocus();
    browser.UPIDEdt->UserEditText(text);
    // Enter is what submits the text; the browser then either moves to the UPID or shows a
    // refusal. A test that expects a refusal must therefore register the message before calling
    // Type.
    EXPECT_TRUE(browser.UPIDEdt->UserKeyDown(VK_RETURN, 0));
  }
  // The browser on the device, opened at the UPID; check looks at it, and it closes with Cancel.
  void Browse(TTreeAppForm& window, int32_t upid,
              const std::function<void(TUPIDBrowserForm&)>& check) {
    // The handler runs while Execute below is still waiting, so holding check by reference is
    // sound.
    run_.dialogs.ExpectModal("UPIDBrowserForm", [&check](TForm& form) {
      auto& browser = dynamic_cast<TUPIDBrowserForm&>(form);
      check(browser);
      browser.Button2->Click();
    });
    // Cancel gives -1 whatever was chosen in between, so browsing around inside check does not
    // leak into the result.
    EXPECT_EQ(UPIDBrowserForm->Execute(*window.CurrentDevice(), upid), -1);
  }
  // The writes the drive received since the last call, in hexadecimal.
  Strings NewWrites() {
    const Strings requests = drive_.Requests();
    Strings writes;
    for (size_t i = requests_seen_; i < requests.size(); ++i) {
      // 89h in the first byte marks a parameter write; the reads that refresh the lists are passed
      // over.
      if (requests[i][0] == '\x89') writes.push_back(test::Hex(requests[i]));
    }
    // The mark moves past every request, not just the writes, so a second call without new traffic
    // returns an empty list.
    requests_seen_ = requests.size();
    return writes;
  }

  // Index of the first request not yet examined. It starts at 0, so the first call also covers the
  // login; tests make one call up front and drop its result.
  size_t requests_seen_ = 0;
};

TEST_F(TreeAppFormBrowserTest, TheLinkParameterChoosesItsUPIDInTheBrowser) {
  LoginThen("Values", [this](TTreeAppForm&, TParAppViewForm& list) {
    // Drops whatever was written during login, so the later comparisons see just the browser's
    // writes.
    NewWrites();
    // An ordinary number offers no browser; the action appears when the selected row is a
    // parameter whose value is itself a UPID.
    list.ListView->SetSelected(Item(*list.ListView, "Hex word"));
    EXPECT_FALSE(list.UPIDBrowserAct->Visible());
    list.ListView->SetSelected(Item(*list.ListView, "Speed link"));
    ASSERT_TRUE(list.UPIDBrowserAct->Visible());

    run_.dialogs.ExpectModal("UPIDBrowserForm", [this](TForm& form) {
      auto& browser = dynamic_cast<TUPIDBrowserForm&>(form);
      EXPECT_EQ(browser.Caption(), "UPID Browser, Device: BOX1");
      // The browser opens on the directory of the linked parameter, with that parameter selected,
      // and not at the root.
      EXPECT_EQ(Captions(*browser.ListView).front(), "Max speed");
      EXPECT_FALSE(Listed(*browser.ListView, "Hidden"));  // USER may not read it
      ASSERT_NE(browser.ListView->Selected(), nullptr);
      EXPECT_EQ(browser.ListView->Selected()->Caption(), "Max speed");
      EXPECT_EQ(browser.UPIDEdt->Text(), "04D2h");
      EXPECT_TRUE(browser.OkBtn->Enabled());
      EXPECT_EQ(browser.PathLbl->Caption(), "Path: Parameters\\Values\\Max speed");
      Select(*browser.ListView, "Hex word");
      EXPECT_EQ(browser.UPIDEdt->Text(), "1389h");
      browser.OkBtn->Click();
    });
    list.UPIDBrowserAct->Execute();
    Settle(list);
    // Bytes three and four are the parameter written, A6 13 for 13A6h or 5030; the last two are
    // its new value, 89 13 for 1389h or 5001. Comparing the whole list also proves that there was
    // a single write.
    EXPECT_EQ(NewWrites(), Strings{"89 02 A6 13 89 13"});  // 5030 := 5001

    run_.dialogs.ExpectModal("UPIDBrowserForm", [](TForm& form) {
      dynamic_cast<TUPIDBrowserForm&>(form).Button2->Click();
    });
    list.UPIDBrowserAct->Execute();
    Settle(list);
    // Cancelling must leave the link alone: not even the old value is written back.
    EXPECT_EQ(NewWrites(), Strings{});
  });
}

TEST_F(TreeAppFormBrowserTest, AUPIDThatNamesNothingOpensTheParameterRootWithNothingChosen) {
  // Replaces the fixture's value with 7777h, and does so before the login, so that the list reads
  // it when it opens.
  drive_.Memory().SetParameter(5030, std::string("\x77\x77", 2));
  LoginThen("Values", [this](TTreeAppForm&, TParAppViewForm& list) {
    list.ListView->SetSelected(Item(*list.ListView, "Speed link"));
    run_.dialogs.ExpectModal("UPIDBrowserForm", [](TForm& form) {
      auto& browser = dynamic_cast<TUPIDBrowserForm&>(form);
      // The root's rows are directories, which have no UPID to confirm; hence the empty edit and
      // the disabled OK button.
      EXPECT_EQ(Captions(*browser.ListView), (Strings{"Values", "Gains", "Chain"}));
      EXPECT_EQ(browser.ListView->Selected(), nullptr);
      EXPECT_FALSE(browser.OkBtn->Enabled());
      EXPECT_EQ(browser.UPIDEdt->Text(), "");
      EXPECT_EQ(browser.PathLbl->Caption(), "Please select an item with UPID!");
      EXPECT_EQ(browser.MainTreeView->Selected()->Text(), "Parameters");
      browser.OkBtn->Click();  // refused: nothing to confirm
      // The click on the disabled OK button leaves the dialog open, so it still needs Cancel to
      // end.
      browser.Button2->Click();
    });
    list.UPIDBrowserAct->Execute();
  });
}

TEST_F(TreeAppFormBrowserTest, TheBrowserListsWhatTheUserMayReadWithUPIDTypeAndAccess) {
  LoginThen("Chain", [this](TTreeAppForm& window, TParAppViewForm&) {
    Browse(window, 0x1A2B, [this](TUPIDBrowserForm& browser) {
      // UPIDs appear as four hex digits: Side is 7403, hence 1CEBh. A string spans a range, here
      // 0A00h with sixteen stringlets up to 0A10h, and its access column stays empty.
      EXPECT_EQ(RowsOf(*browser.ListView),
                (Rows{{"Start", "1CE8h", "UInt16", "ROM RW, RAM RW"},
                      {"Gear", "1CE9h", "UInt16", "ROM R"},
                      {"Locked ratio", "1CEAh", "UInt16", "RAM RW"},
                      {"Side", "1CEBh", "UInt16", "ROM RW, RAM RW"},
                      {"Device name", "0A00h (Stringlets 0A01h..0A10h)", "String", ""},
                      {"Live word", "1A2Bh", "UInt16", "ROM RW, RAM RW (Live)"}}));
      EXPECT_EQ(browser.ListView->Selected()->Caption(), "Live word");
      // Neither a parameter nor a variable that USER may not read is there for him.
      for (const char* hidden : {"139Dh", "1BC1h"}) {
        // One message is expected per refused UPID, registered before Type brings it up.
        run_.dialogs.ExpectMessage("UPID does not exist!", mrOk);
        Type(browser, hidden);
        // A refusal keeps the earlier choice, the UPID the browser was opened at.
        EXPECT_EQ(browser.ChosenUPID(), 0x1A2B) << hidden;
      }

      // A device variable, in its section among the sections from the drive.
      Type(browser, "1234h");
      EXPECT_EQ(browser.PathLbl->Caption(), "Path: Variables\\Motion\\Target");
      const Rows rows = RowsOf(*browser.ListView);
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows.front(), (Strings{"Target", "1234h", "UInt16", "RAM R (Live)"}));
      EXPECT_FALSE(Listed(*browser.ListView, "Trace level"));
      // Going up from the Motion section leads to the node that holds the variables' sections.
      browser.MainTreeView->UserSelect(browser.MainTreeView->Selected()->Parent());
      EXPECT_EQ(Captions(*browser.ListView), Strings{"Motion"});  // no user-defined section
      // A section is selected now, and it has no UPID that OK could return.
      EXPECT_FALSE(browser.OkBtn->Enabled());

      // A double click opens a directory, down from the device.
      browser.MainTreeView->UserSelect(browser.MainTreeView->Item(0));
      EXPECT_EQ(Captions(*browser.ListView), (Strings{"Parameters", "Variables"}));
      Select(*browser.ListView, "Parameters");
      browser.ListView->UserDblClick();
      Select(*browser.ListView, "Chain");
      browser.ListView->UserDblClick();
      EXPECT_EQ(browser.MainTreeView->Selected()->Text(), "Chain");
      EXPECT_EQ(Captions(*browser.ListView).front(), "Start");
      Select(*browser.ListView, "Side");
      browser.ListView->UserDblClick();
      EXPECT_EQ(browser.MainTreeView->Selected()->Text(), "Side");
      // The double click still moves the tree to the parameter's own node, though nothing is
      // listed below it.
      EXPECT_EQ(browser.ListView->Count(), 0);  // its options are not UPIDs of their own
    });
  });
}

TEST_F(TreeAppFormBrowserTest, ATypedUPIDMovesThereOrIsRefusedKeepingTheChoice) {
  struct Case {
    std::string mode;
    std::string typed;
    std::string message;  // "" when it moves to 1A2Bh
  };
  // Hexadecimal input may be in lower case, lack the h, or have a $ in front and blanks around it.
  // 10000h is 65536, one above the largest UPID, FFFFh. In decimal mode 6699 is the same UPID as
  // 1A2Bh.
  const Case cases[] = {
      {"HEX", "1A2Bh", ""},
      {"HEX", "1a2b", ""},
      {"HEX", " $1A2B ", ""},
      {"HEX", "10000", "Value out of range! UPID must be between 0 and  FFFFh!"},
      {"HEX", "", "Invalid Hexadecimal Value!"},
      {"DEC", "6699", ""},
      {"DEC", "", "Invalid Decimal Value!"},
  };
  LoginThen("Chain", [&](TTreeAppForm& window, TParAppViewForm&) {
    for (const Case& c : cases) {
      // The mode is set before the browser opens, and it decides both how the text is parsed and
      // which message an empty text gets.
      DisplayModes.UPIDDispMode = c.mode;
      // Decimal 1234 is Max speed in Values, while the typed UPID is in Chain, so a move and a
      // refusal end on different rows.
      Browse(window, 1234, [&](TUPIDBrowserForm& browser) {
        if (!c.message.empty()) run_.dialogs.ExpectMessage(c.message, mrOk);
        Type(browser, c.typed);
        if (c.message.empty()) {
          EXPECT_EQ(browser.ChosenUPID(), 0x1A2B) << c.typed;
          EXPECT_EQ(browser.ListView->Selected()->Caption(), "Live word") << c.typed;
        } else {
          EXPECT_EQ(browser.ChosenUPID(), 1234) << c.typed;
          EXPECT_EQ(browser.ListView->Selected()->Caption(), "Max speed") << c.typed;
          // The focus stays in the edit after a refusal, so the user can correct the text at once.
          EXPECT_TRUE(browser.UPIDEdt->Focused()) << c.typed;
        }
      });
    }
  });
}

TEST_F(TreeAppFormBrowserTest, TheWizardWalksTheChainDepthFirstAndTheListFollows) {
  LoginThen("Chain", [this](TTreeAppForm& window, TParAppViewForm& list) {
    NewWrites();
    list.ListView->SetSelected(Item(*list.ListView, "Start"));
    list.StartWizard->Update();
    ASSERT_TRUE(list.StartWizard->Enabled());
    EXPECT_TRUE(list.ToolButton6->Visible());
    run_.dialogs.ExpectModal("ParWizardForm", [&](TForm& form) {
      auto& wizard = dynamic_cast<TParWizardForm&>(form);
      // Reduces each visit to its caption and depth, so the walk's order and nesting compare in
      // one go.
      auto visits = [&wizard] {
        std::vector<std::pair<std::string, int32_t>> shown;
        for (const auto& visit : wizard.Visits()) {
          shown.emplace_back(visit.Parameter->Caption(), visit.Depth);
        }
        return shown;
      };
      // The list window shows where the wizard stands.
      auto selected_in_list = [&window] {
        // The form is fetched anew on each call, because a step can lead to another directory:
        // Start is in Chain, Max speed in Values.
        TParAppViewForm& shown = ShownList(window);
        // An enabled update action alone is not enough: the service may still hold a parameter to
        // show, and the selection is right only after that request is done.
        RunUntil([&shown] {
          shown.ActUpdate->Update();
          return shown.ActUpdate->Enabled() &&
                 shown.Directory()->Service().ParameterToShow() == nullptr;
        });
        return shown.ListView->Selected() ? shown.ListView->Selected()->Caption() : "";
      };
      using Visits = std::vector<std::pair<std::string, int32_t>>;
      EXPECT_EQ(wizard.NameEdit->Text(), "Start");
      // Start is the first visit, so there is nothing to go back to.
      EXPECT_FALSE(wizard.BackwardAct->Enabled());
      wizard.Forward->Click();
      // Parameters reached through Max speed stand right behind it, one level deeper, and are
      // listed while the wizard is still at Max speed.
      EXPECT_EQ(visits(), (Visits{{"Start", 0}, {"Max speed", 1}, {"Gear", 2}, {"Side", 2}}));
      EXPECT_EQ(wizard.PathMemo->Lines()[0], "Values\\Max speed");
      EXPECT_EQ(wizard.ValueEdit->Text(), "12.5");
      EXPECT_EQ(wizard.UnitLabel->Caption(), "mm");
      EXPECT_EQ(selected_in_list(), "Max speed");
      wizard.Backward->Click();
      EXPECT_EQ(selected_in_list(), "Start");
      wizard.Forward->Click();
      // Going back and forward again adds no second copy of the visits below Max speed.
      EXPECT_EQ(visits().size(), 4u);

      wizard.ValueEdit->UserEditText("4.66 mm");
      wizard.ApplyChanges->Click();
      // The change has to reach the drive before the writes are counted.
      Settle(ShownList(window));
      // D2 04 is UPID 1234, and 34 12 is 1234h or 4660: the typed 4.66 mm in thousandths of a
      // millimetre.
      EXPECT_EQ(NewWrites(), Strings{"89 02 D2 04 34 12"});

      // Two steps, from Max speed over Gear to Side, the last visit, which is why Forward ends up
      // disabled.
      wizard.Forward->Click();
      wizard.Forward->Click();
      EXPECT_EQ(wizard.NameEdit->Text(), "Side");
      // Side has a fixed set of options, so the combo box takes the place of the edit.
      EXPECT_TRUE(wizard.ValueComboBox->Visible());
      EXPECT_FALSE(wizard.ValueEdit->Visible());
      ASSERT_EQ(wizard.ValueComboBox->Items().Count(), 2);
      EXPECT_EQ(wizard.ValueComboBox->ItemIndex(), 1);  // "Right", the drive's value
      EXPECT_FALSE(wizard.ForwardAct->Enabled());
      EXPECT_EQ(selected_in_list(), "Side");
      wizard.Button1->Click();
    });
    list.StartWizard->Execute();
  });
}

TEST_F(TreeAppFormBrowserTest, AParameterWithoutAListIsAWizardOfOneVisit) {
  LoginThen("Chain", [this](TTreeAppForm&, TParAppViewForm& list) {
    TListItem* name = Item(*list.ListView, "Device name");
    list.ListView->SetSelected(name);
    list.StartWizard->Update();
    // The list offers no wizard for such a parameter, so the test sets up ParWizardForm itself
    // with Init and shows it.
    EXPECT_FALSE(list.StartWizard->Enabled());
    // The row's Data points to the parameter it displays.
    auto& parameter = *static_cast<TParameter*>(name->Data);
    ParWizardForm->Init(parameter, parameter.Service(), list.AccessMask(), list);
    run_.dialogs.ExpectModal("ParWizardForm", [](TForm& form) {
      auto& wizard = dynamic_cast<TParWizardForm&>(form);
      EXPECT_EQ(wizard.Visits().size(), 1u);
      // Both actions are updated by hand, so the checks below see their state for this single
      // visit.
      wizard.BackwardAct->Update();
      wizard.ForwardAct->Update();
      EXPECT_FALSE(wizard.BackwardAct->Enabled());
      EXPECT_FALSE(wizard.ForwardAct->Enabled());
      EXPECT_EQ(wizard.ValueEdit->Text(), "***");  // the drive keeps it nowhere it can be read
      wizard.Button1->Click();
    });
    ParWizardForm->ShowModal();
  });
}

TEST_F(TreeAppFormBrowserTest, NewWithUPIDAddsWhatTheBrowserChose) {
  // The base's LoginThen is used directly, since this class's own one selects a directory below
  // Parameters and expects a parameter list there.
  TreeAppFormFixture::LoginThen("user", "u1", [this](TTreeAppForm& window) {
    RunUntil([&window] { return window.CurrentDevice() != nullptr; });
    window.SelectPath("Project:\\\\" + window.CurrentDevice()->GetDisplayName() +
                      "\\Variables\\User Defined");
    // The User Defined section is shown by the watch window's form, so ShownList would not fit
    // here.
    auto& watch = *dynamic_cast<TVarAppViewForm*>(window.CurrentView()->Panel()->Owner());
    watch.AcNewWithUPID->Update();
    ASSERT_TRUE(watch.AcNewWithUPID->Enabled());
    run_.dialogs.ExpectModal("UPIDBrowserForm", [](TForm& form) {
      auto& browser = dynamic_cast<TUPIDBrowserForm&>(form);
      EXPECT_FALSE(browser.OkBtn->Enabled());  // it opens on nothing
      Type(browser, "04D2");
      browser.OkBtn->Click();
    });
    watch.AcNewWithUPID->Execute();
    // The new row may appear some time after the dialog has closed, so the test waits for it.
    RunUntil([&watch] { return watch.ListView->Count() == 1; });
    // The new variable is named after the chosen parameter, with its UPID in brackets.
    EXPECT_EQ(watch.ListView->Item(0)->Caption(), "Max speed_(04D2h)");
    run_.dialogs.ExpectModal("UPIDBrowserForm", [](TForm& form) {
      dynamic_cast<TUPIDBrowserForm&>(form).Button2->Click();
    });
    watch.AcNewWithUPID->Execute();
    // The row from the first round is still the only one: a cancelled browser adds nothing.
    EXPECT_EQ(watch.ListView->Count(), 1);
  });
}

}  // namespace
}  // namespace tav
