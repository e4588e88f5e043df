#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/login/login_objects.h"
#include "app/settings/login_values.h"
#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/ip4_edit.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_button.h"
#include "ui/form.h"

namespace tav {

class TOpenDialog;
class TSLDictionary;
struct TProgramFolders;

// The interface a login reaches the drive by.
enum TLoginInterface : uint8_t { liRS232 = 0, liCAN = 1, liOffline = 2, liEthernet = 3 };

// "Login": how to reach a drive (RS232 with a serial port, CAN with a MAC-ID, ETHERNET with an
// IPv4 address, or OFFLINE with a configuration file), the login id and the password. OK checks
// the login id and, for DEVELOPER, the password; the main task reads the choices after OK. The
// Scanning button hands a CAN or Ethernet scan to the main task, when it offers one, and closes
// the dialog.
class TDeviceLoginDialog : public TForm {
 public:
  // Whether the password is the developer's.
  using TPasswordCheck = std::function<bool(const std::string& password)>;

  TDeviceLoginDialog(TComponent* owner, TPasswordCheck developer_check);

  TLabel* InterfaceLbl;
  TRadioButton* RS232Radio;
  TRadioButton* CANRadio;
  TRadioButton* ETHRadio;
  TRadioButton* OfflineRadio;
  TLabel* RSPortLabel;
  TComboBox* CbRSPort;
  TLabel* DevMACIDLabel;
  TComboBox* CBDevMACID;
  TLabel* OfflineLabel;
  TEdit* OfflineEdit;
  TButton* OfflineBtn;
  TLabel* IPAddrCap;
  TIP4Edit* IPAddress;
  TLabel* Label1;
  TEdit* UserEdt;
  TLabel* PWDLabel;
  TEdit* PasswordEdt;
  TCheckBox* ShowObjInspChk;
  TButton* OKBtn;
  TButton* CancelBtn;  // the Scanning action
  TButton* Button1;    // "Cancel"
  TActionList* ActionList;
  TAction* Scanning;
  TOpenDialog* OpenDialog;

  // Reads the lists of the "Login" settings and the last values, when there are any.
  void LoadSettings(const TSLDictionary& login, const TSLDictionary* login_config);
  bool SettingsLoaded() const { return settings_loaded_; }
  TLoginValues Values() const;

  TLoginInterface GetInterfaceType() const;
  std::string GetPortName() const;
  int GetDevMACID() const { return CBDevMACID->ItemIndex(); }
  uint32_t GetIPAddress() const { return IPAddress->GetAddress(); }
  bool GetShowObjectInspector() const { return ShowObjInspChk->Checked(); }
  void UpdateControls();
  // Enables or disables the choices of the interface, the file edit and Browse.
  void EnableChoices(bool enable);

  std::string DeviceName;  // the name the device will get
  const std::string& LoginID() const { return login_id_; }  // the last accepted one
  // The password of the last OK; the reader clears it once it took it.
  std::string Password;

  // The scans that Scanning hands on; without one it stays disabled for that interface.
  std::function<void()> RequestCANScan;
  std::function<void()> RequestETHScan;
  TProgramFolders* Folders = nullptr;  // Browse starts in and keeps the configuration folder
  bool ZebEdition = false;

 private:
  TRadioButton* MakeRadio(const char* name, const char* caption, int top);
  TLabel* MakeLabel(const char* caption, int left, int top);
  void FormShow();
  void FormCloseQuery(bool& can_close);
  void OfflineBtnClick();
  void ChoosePort(const std::string& name);

  TPasswordCheck developer_check_;
  std::vector<TLoginProfile> profiles_;
  std::vector<std::unique_ptr<TLoginDevicePort>> ports_;
  std::vector<TLoginDeviceType> device_types_;
  std::string login_id_ = "USER";
  bool settings_loaded_ = false;
};

}  // namespace tav
