// The main task's CAN scan: a version request to every node that no open device uses, a name
// request to each drive that answered, the login window and the logins of the chosen drives.
// Claims, releases and sends run on the Vesk server's thread; the drives' answers come back to
// the GUI thread.
#include <exception>
#include <memory>
#include <utility>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/scan/can_login_form.h"
#include "app/forms/scan/scan_form.h"
#include "comm/can/can_driver.h"
#include "comm/ports/port_driver.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/text/format.h"
#include "ui/application.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

constexpr char kCANPort[] = "CAN";
// Node numbers run from 0 to 255 and fit a uint8_t, but loops up to this bound count with an int,
// because a uint8_t wraps from 255 to 0 and would never reach 256.
constexpr int kNodes = 256;

}  // namespace

// A request made in another state is dropped, not queued. The state is set before the signal, so
// that the woken main task already finds the scan step to run.
void TMainForm::RequestCANScan() {
  if (state_ != stReady) return;
  state_ = stScanForDevices;
  main_signal_->SetSignal(true);
}

// An exception from the work is logged here and goes no further, so done is posted even after a
// failure. The scan steps rely on this: their done clears server_step_running_, and without it the
// main task would wait without end.
void TMainForm::OnServer(std::function<void(TVeskServer&)> work, std::function<void()> done) {
  TVeskServer& server = system_->VeskServer();
  server.Perform([&server, work = std::move(work), done = std::move(done)] {
    try {
      work(server);
    } catch (const std::exception& e) {
      DebugError(e.what());
    }
    if (done) RequireApplication().Post(done);
  });
}

void TMainForm::ScanForDevicesStep(TKxTask& task) {
  // The main task can be woken while the server still works on this step; it then goes back to
  // waiting, so the port is not opened and the lists are not cleared a second time.
  if (server_step_running_) {
    Wait(task, KxInfinite);
    return;
  }
  can_in_use_.clear();
  can_found_.Clear();
  send_failure_shown_ = false;
  TScanForm& scan = *ProgramForms.ScanForm;
  scan.Memo1->Lines().Clear();
  scan.Show();
  scan.AddLine("Scanning for connected devices! Please wait!");
  scan.AddLine("");
  TDeviceManager& devices = system_->DeviceManager();
  for (int32_t i = 0; i < devices.GetDeviceCount(); ++i) {
    const TDevice& device = devices.GetDeviceAtIndex(i);
    if (device.GetDeviceVar("PortName") == kCANPort) {
      can_in_use_.insert(static_cast<uint8_t>(device.NodeNumber));
    }
  }
  // The port opens without a lasting device entry: no node stays claimed by the scan's start.
  auto online = std::make_shared<bool>(false);
  server_step_running_ = true;
  // The work gets its own copy of the nodes in use, since the member belongs to the GUI thread.
  // The online flag is shared because both closures outlive this call; it stays false when opening
  // the port throws, so the scan then ends as if no board were connected.
  OnServer(
      [this, online, in_use = can_in_use_](TVeskServer& server) {
        TPortDriver* driver = &server.OpenPort(kCANPort);
        auto* can = dynamic_cast<TCANDriver*>(driver);
        *online = can && can->IsOnline();
        // A driver that is not a CAN driver counts as offline too. The port opened just above is
        // closed again here; on success it stays open until FreeScanPorts.
        if (!*online) {
          driver->Close();
          return;
        }
        for (int node = 0; node < kNodes; ++node) {
          const auto scanned = static_cast<uint8_t>(node);
          if (in_use.contains(scanned)) continue;  // the channel stays with its device
          // The channel is claimed before the request goes out, so that an answer finds its
          // receiver. The callback only posts a copy of the telegram, because the found list and
          // the scan window are used on the GUI thread.
          driver->SetChannel(node, [this](uint8_t channel, const std::string& telegram) {
            RequireApplication().Post([this, channel, telegram] { CANScanAnswer(channel, telegram); });
          });
          SendScanRequest(server, scanned, TCANScanList::VersionRequest());
        }
      },
      [this, online] {
        server_step_running_ = false;
        if (*online) {
          state_ = stWaitScanDevice;
          answers_awaited_ = true;
        } else {
          ProgramForms.ScanForm->AddLine("");
          ProgramForms.ScanForm->AddLine("CANusb board not connected!");
          state_ = stReady;
        }
        main_signal_->SetSignal(true);
      });
  Wait(task, KxInfinite);
}

void TMainForm::SendScanRequest(TVeskServer& server, uint8_t node, const std::string& telegram) {
  TPortDriver* driver = server.GetPortDriver(kCANPort);
  // A port without a driver is reported like a failed send, with prPortNotOpen as its code.
  const uint8_t result = driver ? driver->Send(node, telegram) : static_cast<uint8_t>(prPortNotOpen);
  if (result != prOK) {
    RequireApplication().Post([this, node, result] { ScanSendFailed(node, result); });
  }
}

// The first failure of a scan is shown; the others would bury the user in message boxes.
void TMainForm::ScanSendFailed(uint8_t node, uint8_t code) {
  if (send_failure_shown_) {
    DebugWarning(Format("CAN scan: request to node %d failed with %d", node, code));
    return;
  }
  send_failure_shown_ = true;
  MessageDlg(std::to_string(code), mtError, mbOK);
}

// The state decides what a telegram is taken for, so a version answer that comes after the version
// wait is no longer added as one. A name answer for which TakeNameAnswer returns true ends the
// name step at once, even while requests are still going out or the final wait runs.
void TMainForm::CANScanAnswer(uint8_t node, const std::string& telegram) {
  if (state_ == stWaitScanDevice) {
    ProgramForms.ScanForm->AddLine(can_found_.TakeVersionAnswer(node, telegram));
  } else if (state_ == stScanDeviceName && can_found_.TakeNameAnswer(node, telegram)) {
    state_ = stScanLogin;
    main_signal_->SetSignal(true);
  }
}

void TMainForm::WaitScanDeviceStep(TKxTask& task) {
  // The first pass only starts the wait for the answers; the next one looks at what CANScanAnswer
  // has collected meanwhile.
  if (answers_awaited_) {
    answers_awaited_ = false;
    Wait(task, scan_timeouts_.Answers);
    return;
  }
  if (can_found_.Count() > 0) {
    ProgramForms.ScanForm->Close();
    name_index_ = 0;
    names_waited_ = false;
    state_ = stScanDeviceName;
  } else {
    FreeScanPorts();
    ProgramForms.ScanForm->AddLine("No device found!");
    state_ = stReady;
  }
}

// Each pass does one thing and then waits. With three drives found, passes 1 to 3 each handle one
// drive, 10 ms apart by default, pass 4 waits 2000 ms for the names and pass 5 gives up, unless
// CANScanAnswer has moved the state on before.
void TMainForm::ScanDeviceNameStep(TKxTask& task) {
  if (name_index_ < can_found_.Count()) {
    const TCANDeviceInfo& device = can_found_.At(name_index_++);
    const std::string request = TCANScanList::NameRequest(device.ProtocolVersion);
    if (request.empty()) {
      ProgramForms.ScanForm->AddLine("Device with ID: " + std::to_string(device.MacID) +
                                     ": unknown protocol version!");
    } else {
      // The node is copied into the closure, because device refers to an entry of the GUI thread's
      // list and the work runs later on another thread.
      OnServer([this, node = device.MacID, request](TVeskServer& server) {
        SendScanRequest(server, node, request);
      });
    }
    Wait(task, scan_timeouts_.NameGap);
  } else if (!names_waited_) {
    names_waited_ = true;
    Wait(task, scan_timeouts_.Names);
  } else {
    ProgramForms.ScanForm->AddLine("Time out: No response from devices!");
    ProgramForms.ScanForm->AddLine("");
    FreeScanPorts();
    state_ = stReady;
  }
}

// Nodes in can_in_use_ keep their channel, as it belongs to an open device. When the port has no
// driver or is not open there is nothing to release, and done still runs.
void TMainForm::FreeScanPorts(std::function<void()> done) {
  OnServer(
      [in_use = can_in_use_](TVeskServer& server) {
        TPortDriver* driver = server.GetPortDriver(kCANPort);
        if (!driver || !driver->IsOpen()) return;
        for (int node = 0; node < kNodes; ++node) {
          if (!in_use.contains(static_cast<uint8_t>(node))) driver->SetChannel(node, nullptr);
        }
        driver->Close();
      },
      std::move(done));
}

void TMainForm::ScanLoginStep() {
  TCANLoginForm& window = *ProgramForms.CANLoginForm;
  window.MACIDLbl->SetCaption("MACID");
  while (window.GetLineCount() < can_found_.Count()) window.AddLine();
  // Rows are kept from scan to scan and only ever added. After a scan with five drives, one with
  // two shows rows 0 and 1 and hides rows 2 to 4.
  for (int i = 0; i < window.GetLineCount(); ++i) window.SetLineVisible(i, i < can_found_.Count());
  for (int i = 0; i < can_found_.Count(); ++i) {
    const TCANDeviceInfo& device = can_found_.At(i);
    TCANLoginLine& line = window.GetLine(i);
    line.LoginChk->SetChecked(false);
    line.MACIDLbl->SetCaption(std::to_string(device.MacID));
    line.DeviceNameLbl->SetCaption(device.Name);
    line.PasswordEdt->SetText("");  // a row's next drive must not get this one's password
  }
  const int result = window.ShowModal();
  if (result != mrYes && result != TLoginLinesForm::mrLoginAll) {
    state_ = stFreePorts;
    return;
  }
  for (int i = 0; i < can_found_.Count(); ++i) {
    TCANDeviceInfo& device = can_found_.At(i);
    TCANLoginLine& line = window.GetLine(i);
    // Logging in to all overrides the check boxes; otherwise only the checked rows are opened.
    device.Login = result == TLoginLinesForm::mrLoginAll || line.LoginChk->Checked();
    device.User = line.UserIDEdt->Text();
    device.Password = line.PasswordEdt->Text();
    line.PasswordEdt->SetText("");
  }
  state_ = stFreePortsBeforeLogin;
}

// The device opens only once the scan's channels are released, so that the release cannot meet
// the device's own claim.
void TMainForm::FreePortsBeforeLoginStep(TKxTask& task) {
  if (server_step_running_) {
    Wait(task, KxInfinite);
    return;
  }
  if (answers_awaited_) {
    answers_awaited_ = false;
    login_index_ = 0;
    state_ = stScanOpenDevice;
    Wait(task, scan_timeouts_.BeforeLogin);
    return;
  }
  server_step_running_ = true;
  FreeScanPorts([this] {
    server_step_running_ = false;
    answers_awaited_ = true;
    main_signal_->SetSignal(true);
  });
  Wait(task, KxInfinite);
}

// Handles one drive per pass, at login_index_. With three drives found and the second not chosen,
// index 0 is opened, index 1 is only stepped over and index 2 is opened.
void TMainForm::ScanOpenDeviceStep() {
  if (login_index_ >= can_found_.Count()) {
    EndScanLogins();
    return;
  }
  const TCANDeviceInfo& found = can_found_.At(login_index_);
  if (!found.Login) {
    NextScanLogin(stScanOpenDevice, can_found_.Count());
    return;
  }
  RunOpenStep(false, [this, &found] {
    device_name_ = NextDeviceName();
    TDevice& device = CreateDevice("TavrioOnline");
    device.SetDeviceVar("PortName", kCANPort);
    device.SetDeviceVar("DeviceType", "Online");
    device.SetDeviceVar("DefaultCommander", "");
    device.SetDeviceVar("UserName", UpperCase(found.User));
    device.SetDeviceVar("Password", found.Password);
    device.InterfaceType = itCAN;
    device.NodeNumber = found.MacID;
    system_->DeviceManager().UpdateDeviceCaption(device);
    OpenDevice(device, stScanWaitDevice);
    ShowWaitWindow();
  });
  // A successful open has left the state at stScanWaitDevice. Ready here means that the open step
  // failed, which ends the whole run of logins: the passwords are cleared and the remaining chosen
  // drives are not opened.
  if (state_ == stReady) EndScanLogins();
}

// With a count of 3 the index goes from 0 to 1 to 2, and the call at index 2 ends the logins. A
// count of 0 ends them at once, since the comparison is signed.
void TMainForm::NextScanLogin(TState open_state, int32_t count) {
  if (login_index_ < count - 1) {
    ++login_index_;
    state_ = open_state;
  } else {
    EndScanLogins();
  }
}

// Clears the passwords of both scans' lists, so they do not outlast the logins they were typed
// for, whichever scan ends here.
void TMainForm::EndScanLogins() {
  can_found_.ClearPasswords();
  eth_found_.ClearPasswords();
  state_ = stReady;
}

}  // namespace tav
