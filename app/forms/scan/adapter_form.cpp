/*
 * Lets the user pick the network interface and drive group for an Ethernet scan. LoadSettings
 * takes the stored choice into members, the first Prepare that finds an interface shows it, and
 * Button1Click copies the controls back into the members and the settings. ChosenAdapter and
 * ScanGroup read the controls as they stand, while GetValues reports the members.
 */
#include "app/forms/scan/adapter_form.h"

#include "app/scan/eth_scan_list.h"
#include "app/settings/login_values.h"
#include "runtime/debug/debug_manager.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"

namespace tav {

namespace {

// One below 0xFFFF, which ScanGroup returns for all groups, so the spin's range leaves that value
// out.
constexpr int kHighestGroup = 65534;

}  // namespace

TAdapterForm::TAdapterForm(TComponent* owner) : TForm(owner) {
  SetName("AdapterForm");
  SetCaption("Choose the Interface");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(330, 150);

  Label1 = new TLabel(this);
  Label1->SetCaption("Interface:");
  Label1->SetBounds(12, 16, 70, 17);
  Label1->SetParent(this);
  AdapterCbo = new TComboBox(this);
  AdapterCbo->SetBounds(90, 12, 228, 23);
  AdapterCbo->SetParent(this);
  Label2 = new TLabel(this);
  Label2->SetCaption("Send To:");
  Label2->SetBounds(12, 48, 70, 17);
  Label2->SetParent(this);
  AllGroupsRadio = new TRadioButton(this);
  AllGroupsRadio->SetCaption("All Groups");
  AllGroupsRadio->SetBounds(90, 46, 120, 19);
  AllGroupsRadio->SetChecked(true);
  AllGroupsRadio->SetParent(this);
  OnlyOneRadio = new TRadioButton(this);
  OnlyOneRadio->SetCaption("Group Number:");
  OnlyOneRadio->SetBounds(90, 72, 120, 19);
  OnlyOneRadio->SetParent(this);
  GroupNumberSpin = new TSpinEdit(this);
  GroupNumberSpin->SetRange(0, kHighestGroup);
  GroupNumberSpin->SetBounds(215, 70, 80, 23);
  GroupNumberSpin->SetParent(this);
  Button1 = new TButton(this);
  Button1->SetCaption("Continue");
  Button1->SetBounds(70, 112, 80, 25);
  Button1->Default = true;
  Button1->ModalResult = mrOk;
  Button1->SetParent(this);
  Button1->OnClick = [this](TComponent&) { Button1Click(); };
  Button2 = new TButton(this);
  Button2->SetCaption("Cancel");
  Button2->SetBounds(180, 112, 80, 25);
  Button2->Cancel = true;
  Button2->ModalResult = mrCancel;
  Button2->SetParent(this);
}

// Touches no control, so call it before the first Prepare. A null login_config gives the defaults;
// the settings are kept by pointer and must outlive their use by "Continue".
void TAdapterForm::LoadSettings(const TSLDictionary* login_config, TProgramRegistry& settings) {
  settings_ = &settings;
  const TLoginValues defaults;
  const auto stored = [login_config](const char* key) {
    return login_config && login_config->Exists(key);
  };
  interface_name_ =
      stored("InterfaceName") ? login_config->GetString("InterfaceName") : defaults.InterfaceName;
  group_sel_enabled_ = stored("GroupSelEnabled")
                           ? static_cast<int>(login_config->GetInteger("GroupSelEnabled"))
                           : defaults.GroupSelEnabled;
  group_number_ = stored("GroupNumber") ? static_cast<int>(login_config->GetInteger("GroupNumber"))
                                        : defaults.GroupNumber;
}

void TAdapterForm::Prepare() {
  // The chosen text is saved before the list is cleared, since an interface may come back at
  // another index.
  const int chosen = AdapterCbo->ItemIndex();
  const std::string remembered = chosen >= 0 ? AdapterCbo->Items()[chosen] : std::string();
  std::string error;
  adapters_.clear();
  GetAdapters(error, adapters_);
  if (!error.empty()) DebugWarning(error);
  AdapterCbo->Items().Clear();
  // The group starts again at all groups and 0 on each call; only the interface is remembered
  // between later uses.
  AllGroupsRadio->SetChecked(true);
  GroupNumberSpin->SetValue(0);
  // Leaves first_use_ set, so the stored choice waits for a call that finds an interface.
  if (adapters_.empty()) {
    AdapterCbo->SetItemIndex(-1);
    AdapterCbo->SetEnabled(false);
    return;
  }
  // Each item carries the address of its element in adapters_, so the vector must not change while
  // the items are in use.
  for (TAdapterInfo& adapter : adapters_) AdapterCbo->Items().AddObject(adapter.display_text, &adapter);
  if (first_use_) {
    first_use_ = false;
    ChooseText(interface_name_);
    if (group_sel_enabled_ == 1) OnlyOneRadio->SetChecked(true);
    GroupNumberSpin->SetValue(group_number_);
  } else {
    ChooseText(remembered);
  }
  AdapterCbo->SetEnabled(AdapterCbo->Items().Count() > 1);
}

// An unknown or empty text falls back to the first entry, so the list must not be empty.
void TAdapterForm::ChooseText(const std::string& text) {
  const int index = AdapterCbo->Items().IndexOf(text);
  AdapterCbo->SetItemIndex(index >= 0 ? index : 0);
}

// The pointer leads into adapters_ and holds only until the next Prepare.
const TAdapterInfo* TAdapterForm::ChosenAdapter() const {
  const int index = AdapterCbo->ItemIndex();
  return index >= 0 ? static_cast<const TAdapterInfo*>(AdapterCbo->Items().Objects(index))
                    : nullptr;
}

uint16_t TAdapterForm::ScanGroup() const {
  return OnlyOneRadio->Checked() ? static_cast<uint16_t>(GroupNumberSpin->Value())
                                 : TETHScanList::kAllGroups;
}

void TAdapterForm::Button1Click() {
  const int index = AdapterCbo->ItemIndex();
  interface_name_ = index >= 0 ? AdapterCbo->Items()[index] : std::string();
  group_sel_enabled_ = OnlyOneRadio->Checked() ? 1 : 0;
  group_number_ = GroupNumberSpin->Value();
  // Without LoadSettings the choice stays in the members alone.
  if (!settings_) return;
  TSLDictionary& root = settings_->Root();
  // The key is added first so that GetDirKey finds a dictionary to write to.
  if (!root.Exists("LoginConfig")) root.AddObject("LoginConfig", MakeRef<TSLDictionary>().Get());
  TSLDictionary& login_config = settings_->GetDirKey("LoginConfig");
  login_config.SetString("InterfaceName", interface_name_);
  login_config.SetInteger("GroupSelEnabled", group_sel_enabled_);
  login_config.SetInteger("GroupNumber", group_number_);
}

// Changes in the controls count only after "Continue"; after "Cancel" this still gives the earlier
// choice.
void TAdapterForm::GetValues(TLoginValues& values) const {
  values.InterfaceName = interface_name_;
  values.GroupSelEnabled = group_sel_enabled_;
  values.GroupNumber = group_number_;
}

}  // namespace tav
