/*
 * Checks the windows that accompany a login: the question with its details, the progress text and
 * the choice of a port. AppendLoginInfoText, AddLoginInfoLine and AskLoginQuestion take no window;
 * they find theirs through the global LoginWindows, which is set while a TLoginFormWindows exists.
 * A test therefore creates one before it calls them. Modal answers are queued with ExpectModal
 * before the window opens, and the fixture's destructor checks that the scripted dialogs have
 * nothing to report.
 */
#include <gtest/gtest.h>

#include "app/forms/login/choose_port_form.h"
#include "app/forms/login/login_form_windows.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/login/login_msg_form.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

class LoginWindowsTest : public testing::Test {
 protected:
  LoginWindowsTest() { application_.SetDialogs(&dialogs_); }
  ~LoginWindowsTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TForm owner_{nullptr};
};

TEST_F(LoginWindowsTest, TheQuestionShowsItsDetailsOnDemandAndAnswersYesOrNo) {
  auto* question = new TLoginMsgForm(&owner_);
  dialogs_.ExpectModal("LoginMsgForm", [](TForm& form) {
    auto& asked = dynamic_cast<TLoginMsgForm&>(form);
    EXPECT_FALSE(asked.MiddlePanel->Visible());
    // Button4 is a toggle, and its caption names what the next click will do.
    asked.Button4->Click();
    EXPECT_TRUE(asked.MiddlePanel->Visible());
    EXPECT_EQ(asked.Button4->Caption(), "Hide Details");
    asked.Button4->Click();
    EXPECT_FALSE(asked.MiddlePanel->Visible());
    EXPECT_EQ(asked.Button4->Caption(), "Show Details");
    asked.Button2->Click();
  });
  EXPECT_EQ(question->ShowModal(), mrNo);
}

TEST_F(LoginWindowsTest, TheServicesProgressGoesIntoTheLoginWindowLineByLine) {
  auto* info = new TLoginInfoForm(&owner_);
  EXPECT_EQ(info->BorderIcons, 0);  // it closes by its own button
  auto* windows = new TLoginFormWindows(&owner_, *info, *new TLoginMsgForm(&owner_));
  ASSERT_EQ(LoginWindows, windows);
  AppendLoginInfoText("Tree name: A");
  AddLoginInfoLine(" Read parameter values");
  AddLoginInfoLine("Tree name: B");
  AppendLoginInfoText(" .");
  AppendLoginInfoText(" .");
  EXPECT_EQ(info->Memo1->Text(), "Tree name: A\r\n Read parameter values\r\nTree name: B . .\r\n");
  delete windows;
  EXPECT_EQ(LoginWindows, nullptr);
  // Without a window object the text is dropped, so the memo keeps its 3 lines.
  AddLoginInfoLine("nowhere");
  EXPECT_EQ(info->Memo1->Lines().Count(), 3);
}

// A question of the login as the user answers it.
struct TAnswer {
  const char* name;
  // True offers Yes and No; false leaves a single OK button.
  bool yes_no;
  const char* button;  // pressed: "Yes", "No" or "OK"; "" closes the window
  // What AskLoginQuestion returns for that button.
  int result;
};

class LoginQuestionTest : public LoginWindowsTest, public testing::WithParamInterface<TAnswer> {};

TEST_P(LoginQuestionTest, ShowsTheMessageAndHidesTheDetailsUntilAsked) {
  const TAnswer& answer = GetParam();
  auto* question = new TLoginMsgForm(&owner_);
  // Lives on the stack, so it is gone before the fixture's owner_ is destroyed.
  TLoginFormWindows windows(&owner_, *new TLoginInfoForm(&owner_), *question);
  // The form is reused from one question to the next, so asking must fold the details away again.
  question->MiddlePanel->SetVisible(true);  // as the previous question left it
  dialogs_.ExpectModal("LoginMsgForm", [&answer](TForm& form) {
    auto& asked = dynamic_cast<TLoginMsgForm&>(form);
    EXPECT_EQ(asked.Label1->Caption(), "Use the compatible file?");
    EXPECT_EQ(asked.Label2->Caption(), "Requested: A_T1_V1\r");
    EXPECT_FALSE(asked.MiddlePanel->Visible());
    EXPECT_EQ(asked.Button4->Caption(), "Show Details");
    EXPECT_EQ(asked.Button3->Visible(), answer.yes_no);
    // Button2 serves both kinds of question: it is "No" beside Button3 and "OK" when it stands
    // alone.
    EXPECT_EQ(asked.Button2->Caption(), answer.yes_no ? "No" : "OK");
    const std::string button = answer.button;
    if (button == "Yes") {
      asked.Button3->Click();
    } else if (button.empty()) {
      // Closing the window without a button counts as the answer of Button2: mrNo for a yes/no
      // question, mrOk otherwise.
      asked.Close();
    } else {
      asked.Button2->Click();
    }
  });
  EXPECT_EQ(AskLoginQuestion({"Use the compatible file?", "Requested: A_T1_V1\r", answer.yes_no}),
            answer.result);
}

INSTANTIATE_TEST_SUITE_P(Table, LoginQuestionTest,
                         testing::Values(TAnswer{"Yes", true, "Yes", mrYes},
                                         TAnswer{"No", true, "No", mrNo},
                                         TAnswer{"ClosedIsNo", true, "", mrNo},
                                         TAnswer{"Ok", false, "OK", mrOk},
                                         TAnswer{"ClosedIsOk", false, "", mrOk}),
                         [](const testing::TestParamInfo<TAnswer>& param) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and hold no spaces or punctuation.
                           return std::string(param.param.name);
                         });

TEST_F(LoginWindowsTest, ThePortChoiceOffersEveryPortOfTheLoginSettings) {
  TProgramRegistry settings;
  auto login = MakeRef<TSLDictionary>();
  auto ports = MakeRef<TSLArray>();
  // The entries have no port type, and the choice must offer them both, unlike the serial port box
  // of the login dialog.
  for (const char* caption : {"COM1", "CAN bus"}) {
    auto port = MakeRef<TSLDictionary>();
    port->SetString("Name", caption);
    port->SetString("Caption", caption);
    ports->InsObjAtIndex(ports->GetCount(), port.Get());
  }
  login->AddObject("DevicePort", ports.Get());
  // The ports must lie under "Login" and "DevicePort" before the form is prepared.
  settings.Root().AddObject("Login", login.Get());
  auto* choice = new TChoosePortForm(&owner_, settings);
  choice->Prepare("Open on port");
  EXPECT_EQ(choice->Caption(), "Open on port");
  ASSERT_EQ(choice->ComPortCbo->Items().Count(), 2);
  EXPECT_EQ(choice->ComPortCbo->Items()[1], "CAN bus");
  // The first port of the settings is chosen in advance.
  EXPECT_EQ(choice->ComPortCbo->Text(), "COM1");
}

}  // namespace
}  // namespace tav
