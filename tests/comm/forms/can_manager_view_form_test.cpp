/*
 * Drives the manager's window through its controls and checks what its status label, lists and
 * memo show as the adapter goes online and offline. The window looks at a manager, the manager at
 * the driver of a server's port, and commands to that server open and close the adapter. A change
 * reaches the window through the application's messages, so the tests run those until the expected
 * text or line count is there. The calls that arrive at the simulated bus show whether a choice
 * made in the lists took effect.
 */
#include "comm/forms/can_manager_view_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comm/can/can_manager.h"
#include "tests/comm/can/can_server.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// The window of a manager whose driver is the server's "CAN" port, on the null back end.
class CanManagerViewFormTest : public ::testing::Test {
 protected:
  CanManagerViewFormTest() {
    application_.SetDialogs(&dialogs_);
    manager_.SetDriver(&can_.Driver());
  }
  ~CanManagerViewFormTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  std::vector<std::string> Memo(const TCanManagerViewForm& form) const {
    std::vector<std::string> lines;
    for (int i = 0; i < form.ReportMemo->Lines().Count(); ++i)
      lines.push_back(form.ReportMemo->Lines()[i]);
    return lines;
  }
  // This and ListsDisabled are not opposites: with one list enabled and two disabled both give
  // false, so a state in which the lists disagree fails either check.
  static bool ListsEnabled(const TCanManagerViewForm& form) {
    return form.InterfaceCombo->Enabled() && form.BaudRateCombo->Enabled() &&
           form.MasterMACIDCombo->Enabled();
  }
  static bool ListsDisabled(const TCanManagerViewForm& form) {
    return !form.InterfaceCombo->Enabled() && !form.BaudRateCombo->Enabled() &&
           !form.MasterMACIDCombo->Enabled();
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  // The manager keeps working with a driver that belongs to can_, so it is declared after it and
  // destroyed before it.
  test::CanServer can_;
  TCANManager manager_;
};

// The lists are filled even without a driver. The 256 master entries run from 0, so the entry at
// place 255 reads "255" and a place equals its number.
TEST_F(CanManagerViewFormTest, WithoutDriverNothingCanBeChosen) {
  TCANManager without;
  TCanManagerViewForm form(nullptr, without);
  EXPECT_EQ(form.Caption(), "CANVesk Manager");
  EXPECT_EQ(form.StatusLbl->Caption(), "Disconnected");
  form.Show();
  EXPECT_EQ(form.StatusLbl->Caption(), "No CAN Driver assigned!");
  EXPECT_TRUE(ListsDisabled(form));
  EXPECT_EQ(form.BaudRateCombo->Items().Count(), 7);
  EXPECT_EQ(form.MasterMACIDCombo->Items().Count(), 256);
  EXPECT_EQ(form.MasterMACIDCombo->Items()[255], "255");
  EXPECT_EQ(form.InterfaceCombo->Items()[0], "USB-CAN converter");
}

TEST_F(CanManagerViewFormTest, TheListsAreOnlyEnabledWhileTheAdapterIsOffline) {
  TCanManagerViewForm form(nullptr, manager_);
  form.Show();
  EXPECT_EQ(form.StatusLbl->Caption(), "Offline");
  EXPECT_TRUE(ListsEnabled(form));
  EXPECT_EQ(form.BaudRateCombo->Text(), "500 kbaud");
  EXPECT_EQ(form.MasterMACIDCombo->Text(), "255");
  ASSERT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  application_.RunUntil([&] { return form.StatusLbl->Caption() == "Online"; });
  EXPECT_TRUE(ListsDisabled(form));
  ASSERT_EQ(can_.Close(0), "CloseDevice\tOK");
  application_.RunUntil([&] { return form.StatusLbl->Caption() == "Offline"; });
  EXPECT_TRUE(ListsEnabled(form));
}

TEST_F(CanManagerViewFormTest, AChosenBitRateAndMasterTakeEffectWhenTheAdapterStarts) {
  TCanManagerViewForm form(nullptr, manager_);
  form.Show();
  // Both choices are made while the adapter is offline, when the lists are enabled. Place 3 is
  // "250 kbaud" and place 7 is master 7.
  form.BaudRateCombo->UserSelect(3);
  EXPECT_EQ(form.BaudRateCombo->Text(), "250 kbaud");
  form.MasterMACIDCombo->UserSelect(7);
  ASSERT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  const std::vector<std::string> calls = can_.bus.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "InitializeChip(2, 1, 8, 7, 0)"), calls.end());
  application_.RunUntil([&] { return Memo(form).size() == 9; });
  const std::vector<std::string> memo = Memo(form);
  EXPECT_EQ(memo[0], " ");
  // E0h is the chosen master 7 times 32, and 1FE0h in the mask is 255 times 32.
  EXPECT_EQ(memo[6], "CAN: Set acceptance ok (CodeXtd: 100000E0h, MaskXtd: 1E001FE0h)");
  EXPECT_EQ(memo[8], "CAN: Start chip ok");
}

TEST_F(CanManagerViewFormTest, AClosedWindowGetsNoMoreLines) {
  {
    TCanManagerViewForm form(nullptr, manager_);
    form.Show();
  }
  ASSERT_EQ(can_.Open(5), "OpenDevice\tOK\t0");
  // The empty function gives HandleMessage something to handle even if the driver has posted
  // nothing.
  application_.Post([] {});
  application_.HandleMessage();  // the driver's posted work finds no window
}

}  // namespace
}  // namespace tav
