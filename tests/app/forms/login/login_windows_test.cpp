#include <gtest/gtest.h>

#include "app/forms/login/choose_port_form.h"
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

TEST_F(LoginWindowsTest, ThePortChoiceOffersEveryPortOfTheLoginSettings) {
  TProgramRegistry settings;
  auto login = MakeRef<TSLDictionary>();
  auto ports = MakeRef<TSLArray>();
  for (const char* caption : {"COM1", "CAN bus"}) {
    auto port = MakeRef<TSLDictionary>();
    port->SetString("Name", caption);
    port->SetString("Caption", caption);
    ports->InsObjAtIndex(ports->GetCount(), port.Get());
  }
  login->AddObject("DevicePort", ports.Get());
  settings.Root().AddObject("Login", login.Get());
  auto* choice = new TChoosePortForm(&owner_, settings);
  choice->Prepare("Open on port");
  EXPECT_EQ(choice->Caption(), "Open on port");
  ASSERT_EQ(choice->ComPortCbo->Items().Count(), 2);
  EXPECT_EQ(choice->ComPortCbo->Items()[1], "CAN bus");
  EXPECT_EQ(choice->ComPortCbo->Text(), "COM1");
}

}  // namespace
}  // namespace tav
