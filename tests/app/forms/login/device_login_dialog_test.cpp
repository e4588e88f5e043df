/*
 * Checks how the login dialog turns the login settings and the last used values into its choices,
 * and which input it accepts. Each test calls LoadSettings first and then reads the getters or
 * plays a modal run. For a modal run the script is queued with ExpectModal, along with the
 * messages it will raise, and ShowModal then carries it out. The fixture's destructor checks that
 * the scripted dialogs have nothing to report.
 */
#include "app/forms/login/device_login_dialog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

using TEntry = std::initializer_list<std::pair<const char*, const char*>>;

// Values go in as strings, so a test adds numbers such as the node or the address afterwards with
// SetInteger.
TRef<TSLDictionary> Dictionary(TEntry entries) {
  auto dictionary = MakeRef<TSLDictionary>();
  for (const auto& [key, value] : entries) dictionary->SetString(key, value);
  return dictionary;
}

void AddArray(TSLDictionary& to, const char* name, std::initializer_list<TEntry> entries) {
  auto array = MakeRef<TSLArray>();
  for (const TEntry& entry : entries) {
    // Inserting at the current count appends, so the array keeps the order written in the test.
    // The order matters, because a port that is gone falls back to the first entry.
    array->InsObjAtIndex(array->GetCount(), Dictionary(entry).Get());
  }
  to.AddObject(name, array.Get());
}

class DeviceLoginDialogTest : public testing::Test {
 protected:
  DeviceLoginDialogTest() {
    application_.SetDialogs(&dialogs_);
    // Two ports are of type RS and one of type CAN, so the serial port box must offer 2 entries
    // and not 3.
    AddArray(*login_, "DevicePort",
             {{{"Name", "COM1"}, {"Caption", "Serial 1"}, {"PortType", "RS"}},
              {{"Name", "COM3"}, {"Caption", "Serial 3"}, {"PortType", "RS"}},
              {{"Name", "CAN"}, {"Caption", "CAN bus"}, {"PortType", "CAN"}}});
    AddArray(*login_, "Profiles",
             {{{"Name", "TavrioOnline"}, {"Caption", "Online"}, {"Select", "1"},
               {"Revuzaviz", "1"}}});
  }
  ~DeviceLoginDialogTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  // Shows the dialog, lets act fill it and presses OK; the modal result.
  int PressOK(const std::function<void(TDeviceLoginDialog&)>& act) {
    // The script must be queued before ShowModal. It clicks OK just once, so act has to enter
    // values that the dialog accepts.
    dialogs_.ExpectModal("DeviceLoginDialog", [&](TForm& form) {
      auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
      act(dialog);
      dialog.OKBtn->Click();
    });
    return dialog_->ShowModal();
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TForm owner_{nullptr};
  TRef<TSLDictionary> login_ = MakeRef<TSLDictionary>();
  // The dialog is created with owner_ as its owner and is not deleted here. The function passed in
  // is the check for the developer's password.
  TDeviceLoginDialog* dialog_ = new TDeviceLoginDialog(
      &owner_, [](const std::string& password) { return password == "dev-secret"; });
};

TEST_F(DeviceLoginDialogTest, TheLastValuesChooseTheInterfacePortAndLoginID) {
  const TRef<TSLDictionary> config =
      Dictionary({{"PortName", "COM3"}, {"UserName", "service"}, {"ShowObjectInspector", "TRUE"}});
  config->SetInteger("DevMACID", 7);
  // The value is above the signed 32-bit range, so the comparison below also shows that it comes
  // back unsigned and unchanged.
  config->SetInteger("IPAddress", 0xC0A80002);
  dialog_->LoadSettings(*login_, config.Get());
  EXPECT_EQ(dialog_->CbRSPort->Items().Count(), 2);
  EXPECT_EQ(dialog_->GetInterfaceType(), liRS232);
  EXPECT_EQ(dialog_->GetPortName(), "COM3");
  EXPECT_EQ(dialog_->GetDevMACID(), 7);
  EXPECT_EQ(dialog_->GetIPAddress(), 0xC0A80002u);
  EXPECT_EQ(dialog_->LoginID(), "service");
  EXPECT_EQ(dialog_->UserEdt->Text(), "service");
  EXPECT_TRUE(dialog_->GetShowObjectInspector());
}

TEST_F(DeviceLoginDialogTest, APortThatIsGoneChoosesTheFirstAndCANAndEthernetTheirButtons) {
  // COM9 is not among the ports, so the choice falls to COM1, the first one.
  const TRef<TSLDictionary> config = Dictionary({{"PortName", "COM9"}});
  dialog_->LoadSettings(*login_, config.Get());
  EXPECT_EQ(dialog_->GetPortName(), "COM1");
  config->SetString("PortName", "CAN");
  dialog_->LoadSettings(*login_, config.Get());
  EXPECT_EQ(dialog_->GetInterfaceType(), liCAN);
  EXPECT_EQ(dialog_->GetPortName(), "CAN");
  // ETH is not in the port list either, but it chooses Ethernet instead of falling back to the
  // first port. The same dictionary is loaded again each time, so every load must replace the
  // earlier choice.
  config->SetString("PortName", "ETH");
  dialog_->LoadSettings(*login_, config.Get());
  EXPECT_EQ(dialog_->GetInterfaceType(), liEthernet);
  EXPECT_EQ(dialog_->GetPortName(), "ETH");
}

TEST_F(DeviceLoginDialogTest, AnEntryWithoutItsRequiredKeysIsAnError) {
  AddArray(*login_, "DeviceType", {{{"Name", "Drive"}}});
  // The added entry has a name and nothing else. Passing null for the last values is allowed, as
  // the tests below do with complete settings.
  EXPECT_ANY_THROW(dialog_->LoadSettings(*login_, nullptr));
}

TEST_F(DeviceLoginDialogTest, AcceptedLoginIDsAreKeptAsTypedWithThePassword) {
  dialog_->LoadSettings(*login_, nullptr);
  EXPECT_EQ(PressOK([](TDeviceLoginDialog& dialog) {
              dialog.UserEdt->UserEditText("service");
              dialog.PasswordEdt->UserEditText("s2");
            }),
            mrOk);
  EXPECT_EQ(dialog_->LoginID(), "service");
  EXPECT_EQ(dialog_->Password, "s2");
}

TEST_F(DeviceLoginDialogTest, TheDeveloperNeedsThePasswordThatTheCheckKnows) {
  dialog_->LoadSettings(*login_, nullptr);
  dialogs_.ExpectModal("DeviceLoginDialog", [](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.UserEdt->UserEditText("developer");
    dialog.PasswordEdt->UserEditText("guess");
    dialog.OKBtn->Click();
    // A refused OK leaves the modal run going, so the same script can correct the password and
    // press again.
    EXPECT_FALSE(dialog.ModalEnded());
    dialog.PasswordEdt->UserEditText("dev-secret");
    dialog.OKBtn->Click();
  });
  // Queued after the dialog because the message appears while the dialog is open.
  dialogs_.ExpectMessage("Wrong password!", mrOk);
  EXPECT_EQ(dialog_->ShowModal(), mrOk);
  EXPECT_EQ(dialog_->LoginID(), "developer");
}

TEST_F(DeviceLoginDialogTest, AnUnknownIDOrAZeroEthernetAddressKeepsTheDialogOpen) {
  dialog_->LoadSettings(*login_, nullptr);
  dialogs_.ExpectModal("DeviceLoginDialog", [](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.UserEdt->UserEditText("admin");
    dialog.OKBtn->Click();
    EXPECT_FALSE(dialog.ModalEnded());
    // The ID is valid now, so the second refusal comes from the address alone, which is still
    // zero.
    dialog.UserEdt->UserEditText("USER");
    dialog.ETHRadio->UserClick();
    dialog.OKBtn->Click();
    EXPECT_FALSE(dialog.ModalEnded());
    dialog.Button1->Click();
  });
  dialogs_.ExpectMessage("Unknown login ID!", mrOk);
  dialogs_.ExpectMessage("Invalid IP address: 0.0.0.0", mrOk);
  EXPECT_EQ(dialog_->ShowModal(), mrCancel);
  // The ID stays readable after a cancel.
  EXPECT_EQ(dialog_->LoginID(), "USER");
}

TEST_F(DeviceLoginDialogTest, ScanningIsOnlyForTheScansOnOfferAndClosesTheDialog) {
  dialog_->LoadSettings(*login_, nullptr);
  int can_scans = 0;
  // Only the CAN scan gets a handler. That makes it the one scan on offer, and the action stays
  // disabled for the serial port and Ethernet.
  dialog_->RequestCANScan = [&] { ++can_scans; };
  dialogs_.ExpectModal("DeviceLoginDialog", [](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.Scanning->Update();
    EXPECT_FALSE(dialog.Scanning->Enabled());
    dialog.ETHRadio->UserClick();
    dialog.Scanning->Update();
    EXPECT_FALSE(dialog.Scanning->Enabled());  // no Ethernet scan on offer
    dialog.CANRadio->UserClick();
    dialog.Scanning->Update();
    EXPECT_TRUE(dialog.Scanning->Enabled());
    EXPECT_TRUE(dialog.CBDevMACID->Visible());
    EXPECT_FALSE(dialog.CbRSPort->Visible());
    // With CAN chosen this button starts the scan: the handler runs once and the dialog ends with
    // mrCancel.
    dialog.CancelBtn->Click();
  });
  EXPECT_EQ(dialog_->ShowModal(), mrCancel);
  EXPECT_EQ(can_scans, 1);
}

}  // namespace
}  // namespace tav
