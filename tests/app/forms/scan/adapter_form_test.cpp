/*
 * Drives the adapter choice form through settings and a network list that the tests control. The
 * fixture replaces the form's GetAdapters callback with one that hands out adapters_, and puts a
 * LoginConfig dictionary into settings_. Each test loads those settings, calls Prepare to fill the
 * list, and then reads the chosen adapter and group. The last test also runs the form modally and
 * reads the dictionary back.
 */
#include "app/forms/scan/adapter_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scan/eth_scan_list.h"
#include "app/settings/login_values.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

const std::vector<TAdapterInfo> kAdapters = {{"lo", 0x7F000001, 0xFF000000},
                                             {"eth0", 0xC0A8010A, 0xFFFFFF00}};

class AdapterFormTest : public testing::Test {
 protected:
  AdapterFormTest() {
    application_.SetDialogs(&dialogs_);
    // Reads adapters_ at the time of the call, so a test can shorten the list after construction
    // as long as it does so before Prepare.
    form_->GetAdapters = [this](std::string&, std::vector<TAdapterInfo>& list) {
      list = adapters_;
    };
  }
  ~AdapterFormTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  // The stored "LoginConfig" of the form's settings copy, with the interface and group choice
  // when given.
  TSLDictionary& Stored(const std::string& interface_name = "", int64_t group_sel = -1,
                        int64_t group = -1) {
    // The reference returned is to the dictionary inside settings_, so the pointer given to
    // LoadSettings stays good for the whole test.
    settings_.Root().AddObject("LoginConfig", MakeRef<TSLDictionary>().Get());
    TSLDictionary& stored = settings_.GetDirKey("LoginConfig");
    stored.SetString("UserName", "USER");
    if (!interface_name.empty()) stored.SetString("InterfaceName", interface_name);
    // A key is written for 0 but left out for -1, which lets a test tell a stored "off" from a
    // missing key.
    if (group_sel >= 0) stored.SetInteger("GroupSelEnabled", group_sel);
    if (group >= 0) stored.SetInteger("GroupNumber", group);
    return stored;
  }

  std::string Chosen() const {
    const TAdapterInfo* adapter = form_->ChosenAdapter();
    return adapter ? adapter->display_text : "";
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TForm owner_{nullptr};
  // Must follow owner_, since members are constructed in the order of their declaration.
  TAdapterForm* form_ = new TAdapterForm(&owner_);
  TProgramRegistry settings_;
  std::vector<TAdapterInfo> adapters_ = kAdapters;
};

TEST_F(AdapterFormTest, TheFirstUseChoosesTheStoredInterfaceAndGroup) {
  form_->LoadSettings(&Stored("eth0 - 192.168.1.10", 1, 300), settings_);
  form_->Prepare();
  EXPECT_EQ(Chosen(), "eth0 - 192.168.1.10");
  EXPECT_EQ(form_->ChosenAdapter()->broadcast_address, "192.168.1.255");
  EXPECT_TRUE(form_->AdapterCbo->Enabled());
  EXPECT_TRUE(form_->OnlyOneRadio->Checked());
  EXPECT_EQ(form_->ScanGroup(), 300);
}

TEST_F(AdapterFormTest, LaterUsesKeepTheChoiceAndAskAllGroups) {
  form_->LoadSettings(&Stored("gone - 10.0.0.1", 0), settings_);
  form_->Prepare();
  EXPECT_EQ(Chosen(), "lo - 127.0.0.1");  // the first when the stored one is not listed
  // Picks the entry that is neither first nor stored, so the second Prepare can only end on eth0
  // by keeping the user's choice.
  form_->AdapterCbo->UserSelect(1);
  form_->Prepare();
  EXPECT_EQ(Chosen(), "eth0 - 192.168.1.10");
  EXPECT_EQ(form_->ScanGroup(), TETHScanList::kAllGroups);
}

TEST_F(AdapterFormTest, NoInterfaceLeavesTheListEmptyAndDisabled) {
  adapters_.clear();
  form_->LoadSettings(nullptr, settings_);
  form_->Prepare();
  EXPECT_EQ(form_->GetInterfaceCount(), 0);
  EXPECT_EQ(form_->ChosenAdapter(), nullptr);
  EXPECT_FALSE(form_->AdapterCbo->Enabled());
}

TEST_F(AdapterFormTest, ContinueStoresTheChoiceAndAddsMissingKeys) {
  // Leaves only lo: the box is disabled with one entry just as with none, yet lo is still chosen.
  adapters_.pop_back();
  TSLDictionary& stored = Stored();
  form_->LoadSettings(&stored, settings_);
  TLoginValues values;
  form_->GetValues(values);
  EXPECT_EQ(values.InterfaceName, "");  // the defaults until a choice
  form_->Prepare();
  EXPECT_FALSE(form_->AdapterCbo->Enabled());  // nothing to choose from
  form_->OnlyOneRadio->UserClick();
  form_->GroupNumberSpin->UserSetValue(7);
  dialogs_.ExpectModal("AdapterForm", [](TForm& form) {
    dynamic_cast<TAdapterForm&>(form).Button1->Click();
  });
  EXPECT_EQ(form_->ShowModal(), mrOk);
  // Stored() wrote nothing but UserName here, so these three keys can only come from the form.
  const TSLDictionary& written = settings_.GetDirKey("LoginConfig");
  EXPECT_EQ(written.GetString("InterfaceName"), "lo - 127.0.0.1");
  EXPECT_EQ(written.GetInteger("GroupSelEnabled"), 1);
  EXPECT_EQ(written.GetInteger("GroupNumber"), 7);
  form_->GetValues(values);
  EXPECT_EQ(values.InterfaceName, "lo - 127.0.0.1");
  EXPECT_EQ(values.GroupSelEnabled, 1);
  EXPECT_EQ(values.GroupNumber, 7);
}

}  // namespace
}  // namespace tav
