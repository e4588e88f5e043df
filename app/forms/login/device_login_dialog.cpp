/*
 * Asks for the interface, its address and a login ID with password. LoadSettings fills the choices
 * from the settings and then applies the values of an earlier login. The radio buttons decide
 * which controls UpdateControls shows, and GetInterfaceType derives the choice from them. OK
 * passes through FormCloseQuery, which refuses a wrong entry and otherwise stores the password;
 * Values then collects the rest.
 */
#include "app/forms/login/device_login_dialog.h"

#include <algorithm>
#include <iterator>

#include "app/settings/program_folders.h"
#include "device/language/language_text.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// The box lists the IDs 0 to 255 in order, so an item's index is its ID.
constexpr int kMACIDs = 256;
// In upper case, as FormCloseQuery compares them with the upper-cased entry. DEVELOPER is absent
// because it takes a path of its own there.
const char* const kLoginIDs[] = {"GUEST", "USER", "SERVICE"};

// The entries of an array of the "Login" settings, each read into a login object.
template <typename T, typename Add>
void ForEachEntry(const TSLDictionary& login, const char* name, Add add) {
  if (!login.Exists(name)) return;
  const auto& entries = As<TSLArray>(login.GetObjWithName(name));
  for (int32_t i = 0; i < entries.GetCount(); ++i) {
    add(T(As<TSLDictionary>(entries.GetObjAtIndex(i))));
  }
}

}  // namespace

// An empty developer_check is allowed; the DEVELOPER ID is then refused with whatever password.
TDeviceLoginDialog::TDeviceLoginDialog(TComponent* owner, TPasswordCheck developer_check)
    : TForm(owner), developer_check_(std::move(developer_check)) {
  SetName("DeviceLoginDialog");
  SetCaption("Login");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(330, 260);

  InterfaceLbl = MakeLabel("Interface Type:", 12, 10);
  // One above the other, the last above the row of the port: a radio grown for a larger font
  // pushes those below it down.
  RS232Radio = MakeRadio("RS232Radio", "RS232", 28);
  CANRadio = MakeRadio("CANRadio", "CAN", 47);
  ETHRadio = MakeRadio("ETHRadio", "ETHERNET", 66);
  OfflineRadio = MakeRadio("OfflineRadio", "OFFLINE", 85);

  // The controls of the four interfaces share this one row; UpdateControls shows one group at a
  // time.
  RSPortLabel = MakeLabel("Port:", 12, 110);
  CbRSPort = new TComboBox(this);
  CbRSPort->SetBounds(114, 106, 115, 23);
  CbRSPort->SetColor(clWindow);
  CbRSPort->SetParent(this);
  DevMACIDLabel = MakeLabel("Device MAC-ID:", 12, 110);
  CBDevMACID = new TComboBox(this);
  CBDevMACID->SetBounds(114, 106, 115, 23);
  CBDevMACID->SetParent(this);
  OfflineLabel = MakeLabel("File Name:", 12, 110);
  OfflineEdit = new TEdit(this);
  OfflineEdit->SetBounds(114, 106, 130, 23);
  OfflineEdit->SetParent(this);
  OfflineBtn = new TButton(this);
  OfflineBtn->SetCaption("Browse...");
  OfflineBtn->SetBounds(248, 105, 75, 25);
  OfflineBtn->SetParent(this);
  OfflineBtn->OnClick = [this](TComponent&) { OfflineBtnClick(); };
  IPAddrCap = MakeLabel("IP Address:", 12, 110);
  IPAddress = new TIP4Edit(this);
  // The arguments here run top, left and then height, width, the reverse of SetBounds, so the
  // field stands at left 114 and top 106 like the others in its row.
  IPAddress->SetPosition(106, 114);
  IPAddress->SetSize(21, 115);
  IPAddress->SetParent(this);

  Label1 = MakeLabel("Login ID:", 12, 142);
  UserEdt = new TEdit(this);
  UserEdt->SetBounds(114, 138, 115, 23);
  UserEdt->SetText("USER");
  UserEdt->SetParent(this);
  PWDLabel = MakeLabel("Password:", 12, 172);
  PasswordEdt = new TEdit(this);
  PasswordEdt->SetBounds(114, 168, 115, 23);
  PasswordEdt->PasswordChar = '*';
  PasswordEdt->SetParent(this);
  ShowObjInspChk = new TCheckBox(this);
  ShowObjInspChk->SetCaption("Show Object Inspector");
  ShowObjInspChk->SetBounds(114, 198, 200, 19);
  ShowObjInspChk->SetChecked(true);
  ShowObjInspChk->SetParent(this);

  ActionList = new TActionList(this);
  Scanning = new TAction(ActionList);
  Scanning->SetCaption("Scanning");
  // CAN goes first; a CAN choice without a callback does nothing and does not fall through to the
  // Ethernet scan.
  Scanning->OnExecute = [this](TComponent&) {
    if (CANRadio->Checked()) {
      if (RequestCANScan) RequestCANScan();
    } else if (RequestETHScan) {
      RequestETHScan();
    }
  };
  // Scanning is offered only for CAN or Ethernet, and only if the matching callback is set. RS232
  // and offline leave it disabled.
  Scanning->OnUpdate = [this](TComponent&) {
    Scanning->SetEnabled((CANRadio->Checked() && RequestCANScan) ||
                         (ETHRadio->Checked() && RequestETHScan));
  };
  const auto make_button = [this](const char* caption, int left, int result) {
    auto* button = new TButton(this);
    button->SetCaption(caption);
    button->SetBounds(left, 226, 75, 25);
    button->ModalResult = result;
    button->SetParent(this);
    return button;
  };
  OKBtn = make_button("OK", 12, mrOk);
  OKBtn->Default = true;
  // With mrCancel as its result, a click on this button does not count as OK, so FormCloseQuery
  // makes no check of the entries.
  CancelBtn = make_button("Scanning", 126, mrCancel);
  CancelBtn->SetAction(Scanning);
  Button1 = make_button("Cancel", 240, mrCancel);
  Button1->Cancel = true;
  OpenDialog = new TOpenDialog(this);
  // Checked last: the click handler runs UpdateControls, which touches controls that must all
  // exist by then.
  RS232Radio->SetChecked(true);

  OnShow = [this](TComponent&) { FormShow(); };
  OnCloseQuery = [this](TComponent&, bool& can_close) { FormCloseQuery(can_close); };
}

TRadioButton* TDeviceLoginDialog::MakeRadio(const char* name, const char* caption, int top) {
  auto* radio = new TRadioButton(this);
  radio->SetName(name);
  radio->SetCaption(caption);
  radio->SetBounds(114, top, 120, 19);
  radio->SetParent(this);
  radio->OnClick = [this](TComponent&) { UpdateControls(); };
  return radio;
}

TLabel* TDeviceLoginDialog::MakeLabel(const char* caption, int left, int top) {
  auto* label = new TLabel(this);
  label->SetCaption(caption);
  label->SetBounds(left, top, 98, 17);
  label->SetParent(this);
  return label;
}

// Works in two stages: login fills the lists and resets the MAC-ID, then login_config, if given,
// restores the earlier choices. A key missing there leaves its control as it stands.
void TDeviceLoginDialog::LoadSettings(const TSLDictionary& login,
                                      const TSLDictionary* login_config) {
  profiles_.clear();
  ports_.clear();
  device_types_.clear();
  CbRSPort->Items().Clear();
  ForEachEntry<TLoginProfile>(login, "Profiles",
                              [this](TLoginProfile profile) { profiles_.push_back(profile); });
  ForEachEntry<TLoginDevicePort>(login, "DevicePort", [this](TLoginDevicePort port) {
    // The items of CbRSPort keep bare pointers to the ports. Each port is allocated on its own, so
    // these stay valid while the vector grows.
    ports_.push_back(std::make_unique<TLoginDevicePort>(port));
    // Other port types stay in ports_ but are not offered in the box.
    if (port.PortType == "RS") CbRSPort->Items().AddObject(port.Caption, ports_.back().get());
  });
  ForEachEntry<TLoginDeviceType>(login, "DeviceType",
                                 [this](TLoginDeviceType type) { device_types_.push_back(type); });
  if (CbRSPort->Items().Count() > 0) CbRSPort->SetItemIndex(0);
  CBDevMACID->Items().Clear();
  for (int i = 0; i < kMACIDs; ++i) CBDevMACID->Items().Add(std::to_string(i));
  CBDevMACID->SetItemIndex(0);
  // Set before the return, so that settings without an earlier login count as loaded too.
  settings_loaded_ = true;
  if (!login_config) return;
  if (login_config->Exists("DevMACID")) {
    const int64_t id = login_config->GetInteger("DevMACID");
    // An ID outside the list is ignored: 300 leaves the 0 chosen above.
    if (id >= 0 && id < kMACIDs) CBDevMACID->SetItemIndex(static_cast<int>(id));
  }
  if (login_config->Exists("IPAddress")) {
    IPAddress->SetAddress(static_cast<uint32_t>(login_config->GetInteger("IPAddress")));
  }
  if (login_config->Exists("PortName")) {
    // Offline is never restored: a name other than CAN and ETH checks RS232 and is looked up among
    // the serial ports.
    const std::string port = login_config->GetString("PortName");
    (port == "CAN" ? CANRadio : port == "ETH" ? ETHRadio : RS232Radio)->SetChecked(true);
    if (port != "CAN" && port != "ETH") ChoosePort(port);
  }
  if (login_config->Exists("UserName")) {
    login_id_ = login_config->GetString("UserName");
    UserEdt->SetText(login_id_);
  }
  if (login_config->Exists("ShowObjectInspector")) {
    // Only the exact text "TRUE" sets the check; other text clears it.
    ShowObjInspChk->SetChecked(login_config->GetString("ShowObjectInspector") == "TRUE");
  }
}

void TDeviceLoginDialog::ChoosePort(const std::string& name) {
  // An unknown name falls back to the first port, or to no choice in an empty box. The loop runs
  // to its end, so of two ports with the same name the last is chosen.
  int chosen = CbRSPort->Items().Count() > 0 ? 0 : -1;
  for (int i = 0; i < CbRSPort->Items().Count(); ++i) {
    if (static_cast<TLoginDevicePort*>(CbRSPort->Items().Objects(i))->Name == name) chosen = i;
  }
  CbRSPort->SetItemIndex(chosen);
}

TLoginValues TDeviceLoginDialog::Values() const {
  TLoginValues values;
  values.DevMACID = GetDevMACID();
  values.PortName = GetPortName();
  // Taken from login_id_ and not from the edit field: the ID changes only in LoadSettings and
  // FormCloseQuery, so typing alone does not alter the values.
  values.UserName = login_id_;
  values.IPAddress = GetIPAddress();
  values.ShowObjectInspector = GetShowObjectInspector();
  return values;
}

TLoginInterface TDeviceLoginDialog::GetInterfaceType() const {
  if (RS232Radio->Checked()) return liRS232;
  if (CANRadio->Checked()) return liCAN;
  if (ETHRadio->Checked()) return liEthernet;
  if (OfflineRadio->Checked()) return liOffline;
  // With no button checked, RS232 counts as chosen.
  return liRS232;
}

std::string TDeviceLoginDialog::GetPortName() const {
  switch (GetInterfaceType()) {
    case liRS232: {
      const int index = CbRSPort->ItemIndex();
      // An empty box has no chosen item and so no port to read a name from.
      if (index < 0) return "";
      return static_cast<const TLoginDevicePort*>(CbRSPort->Items().Objects(index))->Name;
    }
    case liCAN:
      return "CAN";
    case liEthernet:
      return "ETH";
    case liOffline:
      break;
  }
  return "";
}

void TDeviceLoginDialog::UpdateControls() {
  const TLoginInterface chosen = GetInterfaceType();
  // Hides and disables together, so that a control of another interface takes no input.
  const auto show = [](TControl* control, bool visible) {
    control->SetVisible(visible);
    control->SetEnabled(visible);
  };
  show(RSPortLabel, chosen == liRS232);
  show(CbRSPort, chosen == liRS232);
  show(DevMACIDLabel, chosen == liCAN);
  show(CBDevMACID, chosen == liCAN);
  show(OfflineLabel, chosen == liOffline);
  // Undoes the disabling by show just above, so that only the visibility of this label follows the
  // choice.
  OfflineLabel->SetEnabled(true);
  // These two are only shown or hidden. Their read-only and enabled states belong to
  // EnableChoices, and show would overwrite that of the button.
  OfflineEdit->SetVisible(chosen == liOffline);
  OfflineBtn->SetVisible(chosen == liOffline);
  show(IPAddrCap, chosen == liEthernet);
  IPAddress->SetShown(chosen == liEthernet);
  ShowObjInspChk->SetVisible(!ZebEdition);
}

void TDeviceLoginDialog::EnableChoices(bool enable) {
  OfflineEdit->SetReadOnly(!enable);
  // The casts give the list one element type, as the buttons are of different classes.
  // OfflineRadio is left out and keeps its state.
  for (TControl* control : {static_cast<TControl*>(RS232Radio), static_cast<TControl*>(CANRadio),
                            static_cast<TControl*>(ETHRadio), static_cast<TControl*>(OfflineBtn)}) {
    control->SetEnabled(enable);
  }
}

void TDeviceLoginDialog::FormShow() {
  // The field starts empty at each show; the Password member keeps its value until an OK is
  // accepted.
  PasswordEdt->SetText("");
  if (CbRSPort->ItemIndex() < 0 && CbRSPort->Items().Count() > 0) CbRSPort->SetItemIndex(0);
  // Read at each show, so the captions set in the constructor give way to the current texts.
  InterfaceLbl->SetCaption(InfoSysText("Login_Interface") + ":");
  DevMACIDLabel->SetCaption(InfoSysText("Login_Device_MACID") + ":");
  OfflineLabel->SetCaption(InfoSysText("Login_File_Name") + ":");
  PWDLabel->SetCaption(InfoSysText("Login_Password") + ":");
  ShowObjInspChk->SetCaption(InfoSysText("ShowObjectInspector"));
  UpdateControls();
}

// Checks the entries when the dialog closes with OK; any other result closes it unchecked. Each
// refusal shows a message and clears can_close, which keeps the dialog open for another try.
void TDeviceLoginDialog::FormCloseQuery(bool& can_close) {
  if (ModalResult() != mrOk) return;
  const std::string typed = UserEdt->Text();
  // The ID is matched without regard to case, but stored as typed: "user" passes as USER and
  // login_id_ becomes "user".
  const std::string id = UpperCase(typed);
  if (id == "DEVELOPER") {
    login_id_ = typed;
    if (!developer_check_ || !developer_check_(PasswordEdt->Text())) {
      MessageDlg("Wrong password!", mtError, mbOK);
      PasswordEdt->SelectAll();
      can_close = false;
      return;
    }
  } else if (std::find(std::begin(kLoginIDs), std::end(kLoginIDs), id) != std::end(kLoginIDs)) {
    // No password is checked for these IDs here; it is only handed on in Password below.
    login_id_ = typed;
  } else {
    MessageDlg("Unknown login ID!", mtError, mbOK);
    UserEdt->SelectAll();
    can_close = false;
    return;
  }
  // Address 0 stands for no valid entry. It matters for Ethernet alone, so the other interfaces
  // pass with the field unset.
  if (GetInterfaceType() == liEthernet && GetIPAddress() == 0) {
    MessageDlg("Invalid IP address: " + TIP4Edit::ToDotted(0), mtError, mbOK);
    can_close = false;
    return;
  }
  // Reached only after all checks, so a refused OK leaves the former password in place.
  Password = PasswordEdt->Text();
}

void TDeviceLoginDialog::OfflineBtnClick() {
  OpenDialog->SetFileName("");
  OpenDialog->InitialDir = Folders ? Folders->ConfigurationDir : "";
  OpenDialog->Filter = "Configuration file (*.tvk)|*.tvk";
  OpenDialog->DefaultExt = "tvk";
  // A cancelled file dialog changes neither the file name nor the remembered folder.
  if (!OpenDialog->Execute()) return;
  const std::string file = OpenDialog->FileName();
  OfflineEdit->SetText(file);
  // Keeps the folder with its final backslash, for the next browse: C:\cfg\a.tvk gives C:\cfg\.
  // Without a backslash, npos + 1 wraps to 0 and the folder becomes empty.
  if (Folders) Folders->ConfigurationDir = file.substr(0, file.find_last_of('\\') + 1);
}

}  // namespace tav
