// The main task's Ethernet scan: the interface and group chosen, a broadcast that the drives
// answer, the login window with blinking and scanning again, and the logins of the chosen drives.
// The scan has a UDP socket of its own; its answers come back to the GUI thread.
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/scan/adapter_form.h"
#include "app/forms/scan/eth_login_form.h"
#include "app/forms/scan/scan_form.h"
#include "comm/eth/eth_scan_socket.h"
#include "comm/server/protocol_values.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/text/format.h"
#include "ui/application.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// Written as PortName by ETHScanOpenDeviceStep and compared in SendBroadcastStep to find the
// drives open here, so both must use it.
constexpr char kETHPort[] = "ETH";

TColor RowColor(TETHDeviceInfo::TStatus status) {
  switch (status) {
    case TETHDeviceInfo::esFree:
      return TETHLoginForm::kFreeColor;
    case TETHDeviceInfo::esOpenHere:
      return TETHLoginForm::kOpenHereColor;
    default:
      return TETHLoginForm::kBusyColor;
  }
}

}  // namespace

void TMainForm::RequestETHScan() {
  // A request made while the main task is busy is dropped. The state is set before the signal,
  // since the woken task picks its step by it.
  if (state_ != stReady) return;
  state_ = stETHScanForDevices;
  main_signal_->SetSignal(true);
}

void TMainForm::ETHScanForDevicesStep() {
  TAdapterForm& adapters = *ProgramForms.AdapterForm;
  adapters.Prepare();
  if (adapters.GetInterfaceCount() == 0) {
    ShowMessage("No network interface found!");
    state_ = stReady;
    return;
  }
  TScanForm& scan = *ProgramForms.ScanForm;
  scan.Memo1->Lines().Clear();
  scan.AddLine("Scanning for connected devices! Please wait!");
  scan.AddLine("");
  if (adapters.ShowModal() == mrOk) {
    state_ = stSendBroadcast;
    scan.Show();
  } else {
    state_ = stReady;
  }
}

void TMainForm::SendBroadcastStep(TKxTask& task) {
  // The drives this program holds online over Ethernet; one whose connection is lost has another
  // device type and is left out.
  std::vector<uint32_t> open_here;
  TDeviceManager& devices = system_->DeviceManager();
  for (int32_t i = 0; i < devices.GetDeviceCount(); ++i) {
    const TDevice& device = devices.GetDeviceAtIndex(i);
    if (device.GetDeviceVar("PortName") == kETHPort && device.DeviceType() == dtOnline) {
      open_here.push_back(device.IPAddress);
    }
  }
  eth_found_.Clear(open_here);
  // Set before the request goes out, because ETHScanAnswer drops answers that arrive in another
  // state.
  state_ = stWaitETHScanDevice;
  try {
    if (!eth_socket_) {
      eth_socket_ = std::make_unique<TETHScanSocket>([](const std::string& data, uint32_t sender) {
        // The datagram is copied into the posted call, which runs later on the GUI thread; the
        // form may be gone by then, hence the check.
        RequireApplication().Post([data, sender] {
          if (MainForm) MainForm->ETHScanAnswer(data, sender);
        });
      });
    }
    const TAdapterForm& adapters = *ProgramForms.AdapterForm;
    if (const TAdapterInfo* adapter = adapters.ChosenAdapter()) {
      const int error = eth_socket_->SendTo(StrToIP(adapter->broadcast_address),
                                            system_->EthDrivePort(),
                                            TETHScanList::ScanRequest(adapters.ScanGroup()));
      if (error != 0) MessageDlg(std::to_string(error), mtError, mbOK);
    }
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
  }
  // Follows a failed send too, so the scan goes on from here with however many answers arrived,
  // possibly none.
  Wait(task, scan_timeouts_.Answers);
}

void TMainForm::ETHScanAnswer(const std::string& datagram, uint32_t sender) {
  // Rows of the login window and entries of eth_found_ share their index, so a late answer must
  // not change the list under the window.
  if (state_ != stWaitETHScanDevice) return;
  if (const auto line = eth_found_.TakeAnswer(datagram, sender)) {
    ProgramForms.ScanForm->AddLine(*line);
  }
}

void TMainForm::ETHScanLoginStep() {
  TETHLoginForm& window = *ProgramForms.ETHLoginForm;
  // Coming back from BlinkingStep with a checked row, the rows keep their checks, users and
  // passwords; after a scan they are filled anew.
  if (blinking_) {
    blinking_ = false;
  } else {
    window.IPLbl->SetCaption("IP Address");
    while (window.GetLineCount() < eth_found_.Count()) window.AddLine();
    // Rows are hidden rather than removed: with five rows from an earlier scan and two drives
    // found, the rows with index 2 to 4 disappear from view.
    for (int i = 0; i < window.GetLineCount(); ++i) {
      window.SetLineVisible(i, i < eth_found_.Count());
    }
    for (int i = 0; i < eth_found_.Count(); ++i) {
      const TETHDeviceInfo& device = eth_found_.At(i);
      TETHLoginLine& line = window.GetLine(i);
      line.LoginChk->SetChecked(false);
      line.LoginChk->SetEnabled(device.Status == TETHDeviceInfo::esFree);
      line.LoginChk->SetColor(RowColor(device.Status));
      line.IPLbl->SetCaption(IPToStr(device.IPAddress));
      // The address is split into its low 32 and next 16 bits: 0x001122334455 gives 0x22334455 and
      // 0x0011.
      line.MACIDLbl->SetCaption(MACAddrToStr(static_cast<uint32_t>(device.MACAddress),
                                             static_cast<uint16_t>(device.MACAddress >> 32)));
      line.GroupLbl->SetCaption(std::to_string(device.Group));
      line.DeviceNameLbl->SetCaption(device.Name);
      line.PasswordEdt->SetText("");
    }
  }
  // Blinking and scanning again leave the window shown non-modally, so it is hidden before it
  // opens as a modal one.
  window.Hide();
  const int result = window.ShowModal();
  // mrOk blinks the checked drives, mrRetry scans again, mrYes logs in to the checked rows and
  // mrLoginAll to the free ones; another result cancels.
  switch (result) {
    case mrOk:
      state_ = stBlinking;
      window.Show();
      return;
    case mrRetry:
      state_ = stSendBroadcast;
      for (int i = 0; i < window.GetLineCount(); ++i) window.SetLineVisible(i, false);
      window.Show();
      return;
    case mrYes:
    case TLoginLinesForm::mrLoginAll:
      break;
    default:
      state_ = stReady;
      return;
  }
  for (int i = 0; i < eth_found_.Count(); ++i) {
    TETHDeviceInfo& device = eth_found_.At(i);
    TETHLoginLine& line = window.GetLine(i);
    // A row that cannot be checked is never opened, whichever button.
    device.Login = device.Status == TETHDeviceInfo::esFree &&
                   (result == TLoginLinesForm::mrLoginAll || line.LoginChk->Checked());
    device.User = line.UserIDEdt->Text();
    device.Password = line.PasswordEdt->Text();
    // The password now lies in the found entry, from which ETHScanOpenDeviceStep takes it, and
    // need not stay in the window.
    line.PasswordEdt->SetText("");
  }
  login_index_ = 0;
  state_ = stETHScanOpenDevice;
}

void TMainForm::BlinkingStep(TKxTask& task) {
  // Becomes true with the first checked row. With none checked it stays false, and the login step
  // fills the rows anew.
  blinking_ = false;
  const TETHLoginForm& window = *ProgramForms.ETHLoginForm;
  for (int i = 0; i < eth_found_.Count(); ++i) {
    if (!window.GetLine(i).LoginChk->Checked()) continue;
    blinking_ = true;
    const int error = eth_socket_ ? eth_socket_->SendTo(eth_found_.At(i).IPAddress,
                                                        system_->EthDrivePort(),
                                                        TETHScanList::BlinkRequest())
                                  : 0;
    if (error != 0) {
      DebugWarning(Format("Ethernet scan: blink request to %s failed with %d",
                          IPToStr(eth_found_.At(i).IPAddress), error));
    }
  }
  state_ = stETHScanLogin;
  Wait(task, scan_timeouts_.Answers);
}

void TMainForm::ETHScanOpenDeviceStep() {
  // One entry is handled per run, and the series ends once login_index_ reaches the number of
  // drives found.
  if (login_index_ >= eth_found_.Count()) {
    EndScanLogins();
    return;
  }
  const TETHDeviceInfo& found = eth_found_.At(login_index_);
  if (!found.Login) {
    NextScanLogin(stETHScanOpenDevice, eth_found_.Count());
    return;
  }
  RunOpenStep(false, [this, &found] {
    // Chosen per drive, as the previous login may have taken a name: with BOX1 open the next is
    // BOX2.
    device_name_ = NextDeviceName();
    TDevice& device = CreateDevice("TavrioOnline");
    device.SetDeviceVar("PortName", kETHPort);
    device.SetDeviceVar("DeviceType", "Online");
    device.SetDeviceVar("DefaultCommander", "");
    device.SetDeviceVar("UserName", UpperCase(found.User));
    device.SetDeviceVar("Password", found.Password);
    device.InterfaceType = itEthernet;
    device.IPAddress = found.IPAddress;
    system_->DeviceManager().UpdateDeviceCaption(device);
    OpenDevice(device, stETHScanWaitDevice);
    ShowWaitWindow();
  });
  // A step that threw leaves stReady, a successful one stETHScanWaitDevice; a drive that fails
  // here thus ends the remaining logins.
  if (state_ == stReady) EndScanLogins();
}

}  // namespace tav
