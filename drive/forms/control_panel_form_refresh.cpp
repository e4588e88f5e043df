// The control panel's refresh: what the service's shadows of the drive show.
#include <cstdio>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/model/program_images.h"
#include "device/status/status_service.h"
#include "drive/control_panel/control_panel_manager.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/forms/control_panel_form.h"

namespace tav {

namespace {

// ShowIOPanel compares the current user level with this to decide whether the force boxes are
// drawn as forceable.
constexpr int32_t kGuest = 1;  // the user level that may only look

// Pads with leading zeros to at least `digits` and never cuts a longer value: HexText(0x3F, 4)
// gives "003F". The cast makes a negative value print as its 64-bit pattern, at most 16 digits,
// which still fits the buffer with its terminator.
std::string HexText(int64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// Whether a control-word bit offers a manual override.
bool Overridable(const TControlPanelService& service, int bit) {
  // The two names compared here must match the service's bit names letter for letter; a bit so
  // named, or one that a parameter forces, gets no override boxes in ShowOverrides.
  const std::string& name = service.GetControlBitName(bit);
  return !service.IsForcedByParameter(bit) && name != "Reserved" && name != "Safety Volt. Enable";
}

// "Running", or which installed parts of the firmware stand still.
std::string FirmwareRunningText(const TStatusService& status) {
  // Indexed by a bit mask in which bit 0 is MC, bit 1 INTF and bit 2 the application part, so the
  // order of the entries matters. With parts 0 and 1 stopped the mask is 1 | 2 = 3, and the text
  // reads "Running (MC, INTF stopped)".
  static const char* const kStopped[] = {"",
                                         "MC",
                                         "INTF",
                                         "MC, INTF",
                                         "APP",
                                         "MC, APPL",
                                         "INTF, APPL",
                                         "MC, INTF, APPL"};
  int stopped = 0;
  for (int part = 0; part < 3; ++part) {
    // A part that is not installed can't count as stopped, so a drive without it still reads plain
    // "Running".
    if (status.PartInstalled(part) && !status.PartRunning(part)) stopped |= 1 << part;
  }
  return stopped == 0 ? "Running" : std::string("Running (") + kStopped[stopped] + " stopped)";
}

}  // namespace

// Brings the whole panel in line with the service. Without a started service everything is blanked
// and locked; otherwise ShowState picks what can be shown, and the steps after it rely on what it
// left in the controls.
void TControlPanelForm::Refresh() {
  if (!service_) return;
  if (service_->GetServiceStatus() != ssStarted) {
    // HasService is asked first so that GetService runs only for a service that exists. The
    // reference cast throws std::bad_cast if the object is of another type.
    const TParameter* firmware_check =
        device_->HasService("ParameterService")
            ? dynamic_cast<TParameterService&>(device_->GetService("ParameterService"))
                  .GetParameter(1584)
            : nullptr;
    // Only the low 16 bits are compared, as a signed number, so a raw value of 0xFFFF counts as
    // -1. A missing parameter or one not yet valid leaves the label hidden.
    const bool invalid_firmware = firmware_check && firmware_check->IsValid() &&
                                  static_cast<int16_t>(firmware_check->GetRawValue()) == -1;
    Label1->SetCaption("Invalid Firmware");
    Label1->SetVisible(invalid_firmware);
    for (TLabel* label : {ConnectionStatusInfoLbl, FirmwareStatusInfoLbl, MotorStatusLbl}) {
      label->SetCaption("xxx");
    }
    MotorOnPic->SetVisible(false);
    MotorOffPic->SetVisible(false);
    ClearDisplays();
    CategoryCombo->SetEnabled(false);
    CmdCombo->SetEnabled(false);
    CmdListView->SetEnabled(false);
    CountNibbleCombo->SetEnabled(false);
    // Has to come after ClearDisplays, which handles the IO panel only while the service is
    // started and would otherwise leave it as it was.
    IOForcePnl->SetVisible(false);
  } else {
    ShowState(service_->DeviceOnline());
    // Must follow ShowState: on its paths without live values ClearDisplays overwrites these
    // labels with a placeholder, and this loop puts the source texts back.
    for (int bit = 0; bit < kBits; ++bit) CtrlSourceLbl[bit]->SetCaption(service_->GetFlagSourceText(bit));
    CategoryCombo->SetEnabled(true);
    CmdCombo->SetEnabled(true);
    CmdListView->SetEnabled(true);
    // Reads the visibility that ShowState has just set on AutoIncLabel. The combo is therefore
    // locked only when the auto-increment switch is on display and turned on; for a user who can't
    // write, the label is hidden and the combo stays enabled.
    CountNibbleCombo->SetEnabled(!(AutoIncLabel->Visible() && service_->AutoIncrement()));
    RefreshCommandList();
  }
  Panel->SetVisible(true);
}

// Chooses between offline, firmware not running, running without valid values, and live. The
// offline path returns early, so the IO lines keep the "xxxx" text from ClearDisplays, while the
// two middle cases go on to ShowIOPanel(false), which names each line's direction.
void TControlPanelForm::ShowState(bool online) {
  const TStatusService& status = *service_->Status();
  if (!online) {
    ConnectionStatusInfoLbl->SetCaption(status.NoResponse()       ? "Warning: No Response"
                                        : status.ConnectionLost() ? "Error: Connection lost!"
                                                                  : "Offline");
    Label1->SetVisible(false);
    FirmwareStatusInfoLbl->SetCaption("xxx");
    MotorStatusLbl->SetCaption("xxx");
    MotorOnPic->SetVisible(false);
    MotorOffPic->SetVisible(false);
    ClearDisplays();
    return;
  }
  ConnectionStatusInfoLbl->SetCaption("Online");
  if (!status.FirmwareRunning()) {
    const bool starting = status.FirmwareStarting();
    Label1->SetCaption(starting ? "Firmware Starting" : "Firmware Stopped!");
    Label1->SetVisible(true);
    FirmwareStatusInfoLbl->SetCaption(starting ? "Starting" : "Not Running");
    MotorOffPic->SetVisible(true);
    MotorOnPic->SetVisible(false);
    MotorStatusLbl->SetCaption("Switched Off");
    ClearDisplays();
  } else {
    FirmwareStatusInfoLbl->SetCaption(FirmwareRunningText(status));
    Label1->SetVisible(false);
    // Both conditions are needed before the words and texts held by the service are displayed.
    // ShowLiveDisplays draws the IO panel itself, so this path returns before the call at the end.
    if (service_->MotionControlRunning() && service_->ValuesValid()) {
      ShowLiveDisplays();
      return;
    }
    // When part 0 runs but there are no valid values yet, the running text set above is blanked
    // again.
    if (status.PartRunning(0)) FirmwareStatusInfoLbl->SetCaption("");
    MotorOnPic->SetVisible(false);
    MotorOffPic->SetVisible(false);
    MotorStatusLbl->SetCaption("");
    ClearDisplays();
  }
  ShowIOPanel(false);
}

// Draws everything from values the service already holds. ShowState calls it only once motion
// control runs and the values are valid.
void TControlPanelForm::ShowLiveDisplays() {
  ShowOverrides();
  for (int bit = 0; bit < kBits; ++bit) {
    const bool control_bit = ((service_->ControlWord >> bit) & 1) != 0;
    CtrlFlag[bit]->SetCaption(control_bit ? "1" : "0");
    StatFlag[bit]->SetCaption(((service_->StatusWord >> bit) & 1) != 0 ? "1" : "0");
    WarnFlag[bit]->SetCaption(((service_->WarnWord >> bit) & 1) != 0 ? "1" : "0");
    // Searches within the caption, so extra text around the name does no harm. The flag and its
    // caption turn red while the bit is 0 and black once it is 1; both share the font taken from
    // the flag.
    if (CtrlFlagCaption[bit]->Caption().find("Safety Volt. Enable") != std::string::npos) {
      TFont font = CtrlFlag[bit]->Font();
      font.Color = control_bit ? clBlack : clRed;
      CtrlFlag[bit]->SetFont(font);
      CtrlFlagCaption[bit]->SetFont(font);
    }
  }
  ActCtrlValueLbl->SetCaption(HexText(service_->ControlWord, 4) + "h");
  ActStatValueLbl->SetCaption(HexText(service_->StatusWord, 4) + "h");
  WarnCodeValueLbl->SetCaption(HexText(service_->WarnWord, 4) + "h");
  ErrorCodeValueLbl->SetCaption(HexText(service_->LoggedError().ErrorCode, 4) + "h");
  // The high byte of StateWord is the main state and the low byte the sub state: 0x0803 shows
  // "08h" and "03h".
  ActOpMainStateValueLbl->SetCaption(HexText((service_->StateWord >> 8) & 0xFF, 2) + "h");
  ActOpSubStateValueLbl->SetCaption(HexText(service_->StateWord & 0xFF, 2) + "h");
  OpStateStringLbl->SetCaption(
      TControlPanelManager::GetStateName(static_cast<uint32_t>(service_->StateWord)));
  ActPosValueLbl->SetCaption(service_->ActualPositionText);
  DemPosValueLbl->SetCaption(service_->DemandPositionText);
  ForceFactorValueLbl->SetCaption(service_->ForceFactorText);
  MotorCurrentValueLbl->SetCaption(service_->MotorCurrentText);
  LogSupVoltageValueLbl->SetCaption(service_->LogicSupplyText);
  MotSupVoltageValueLbl->SetCaption(service_->MotorSupplyText);
  ShowWarningOrError();
  // Main states from 6 upwards count as switched on, so 0x0600 shows the on picture and 0x05FF the
  // off picture.
  const bool switched_on = ((service_->StateWord >> 8) & 0xFF) >= 6;
  MotorOnPic->SetVisible(switched_on);
  MotorOffPic->SetVisible(!switched_on);
  MotorStatusLbl->SetCaption(switched_on ? "Switched On" : "Switched Off");
  ShowSwitches();
  ShowIOPanel(true);
}

// Sets two pairs of boxes per control bit. The mask pair needs write access, whereas the value
// pair appears for an enabled override even when the user can't write.
void TControlPanelForm::ShowOverrides() {
  const bool write = CanWrite();
  bool any_overridable = false;
  bool any_enabled = false;
  for (int bit = 0; bit < kBits; ++bit) {
    const bool overridable = Overridable(*service_, bit);
    const bool enabled = overridable && service_->IsOverrideEnabled(bit);
    const bool value = service_->GetOverrideValueBit(bit);
    CtrlFixCopyMaskChecked[bit]->SetVisible(overridable && write && enabled);
    CtrlFixCopyMaskUnChecked[bit]->SetVisible(overridable && write && !enabled);
    CtrlFixChecked[bit]->SetVisible(enabled && value);
    CtrlFixUnChecked[bit]->SetVisible(enabled && !value);
    any_overridable = any_overridable || overridable;
    any_enabled = any_enabled || enabled;
    // The flags accumulate over the loop, so each line starts at the lowest matching bit and runs
    // on through all higher ones. If bit 3 is the first overridable bit, LineLeft is hidden for
    // bits 0 to 2 and visible from 3 up.
    LineLeft[bit]->SetVisible(any_overridable);
    LineRight[bit]->SetVisible(any_enabled);
  }
}

void TControlPanelForm::ShowWarningOrError() {
  // Main state 4 shows the logged error and returns, so pending warnings are not displayed in that
  // state.
  if (((service_->StateWord >> 8) & 0xFF) == 4) {
    ErrorIco->SetVisible(true);
    WarnIco->SetVisible(false);
    WarnErrorLbl->SetCaption(service_->LoggedError().Caption);
    WarnErrorLbl->SetVisible(true);
    HelpIco->SetVisible(true);
    return;
  }
  ErrorIco->SetVisible(false);
  const auto warnings = static_cast<uint16_t>(service_->WarnWord);
  if (warnings == 0) {
    for (TControl* control : {static_cast<TControl*>(WarnIco), static_cast<TControl*>(HelpIco),
                              static_cast<TControl*>(WarnErrorLbl)}) {
      control->SetVisible(false);
    }
    return;
  }
  // The search ends within 16 steps because zero was ruled out above. For 0x0014 it stops at bit
  // 2.
  int lowest = 0;
  while (((warnings >> lowest) & 1) == 0) ++lowest;
  std::string text = service_->GetWarnBitName(lowest);
  // Subtracting one and masking removes the lowest set bit, so a remainder means further warnings:
  // 0x0014 & 0x0013 leaves 0x0010, but 0x0010 & 0x000F leaves 0.
  if ((warnings & (warnings - 1)) != 0) text += "\n(more warnings pending)";
  WarnErrorLbl->SetCaption(text);
  WarnIco->SetVisible(true);
  HelpIco->SetVisible(true);
  WarnErrorLbl->SetVisible(true);
}

// Each switch is a checked and an unchecked control, of which at most one is visible; without
// write access both disappear along with the label. Reading commands needs neither write access
// nor the PC interface, while sending and the position steps need both.
void TControlPanelForm::ShowSwitches() {
  const bool write = CanWrite();
  const bool pc_interface = service_->IsPCInterfaceEnabled();
  PCCmdIntfChecked->SetVisible(write && pc_interface);
  PCCmdIntfUnChecked->SetVisible(write && !pc_interface);
  PCCmdIntfLabel->SetVisible(write);
  const bool auto_increment = service_->AutoIncrement();
  AutoIncChecked->SetVisible(write && auto_increment);
  AutoIncUnChecked->SetVisible(write && !auto_increment);
  AutoIncLabel->SetVisible(write);
  ReadCmdBtn->SetEnabled(true);
  const bool send = pc_interface && write;
  for (TButton* button : {SendCmdBtn, IncPosN10Btn, IncPosN1Btn, IncPosP1Btn, IncPosP10Btn}) {
    button->SetEnabled(send);
  }
}

// Replaces readings by placeholders and disables the command buttons. The motor pictures, Label1
// and the status captions are left alone, so callers set those themselves.
void TControlPanelForm::ClearDisplays() {
  for (int bit = 0; bit < kBits; ++bit) {
    for (TControl* control :
         {static_cast<TControl*>(CtrlFixCopyMaskUnChecked[bit]),
          static_cast<TControl*>(CtrlFixCopyMaskChecked[bit]),
          static_cast<TControl*>(CtrlFixUnChecked[bit]), static_cast<TControl*>(CtrlFixChecked[bit]),
          static_cast<TControl*>(LineLeft[bit]), static_cast<TControl*>(LineRight[bit])}) {
      control->SetVisible(false);
    }
    CtrlFlag[bit]->SetCaption("x");
    StatFlag[bit]->SetCaption("x");
    WarnFlag[bit]->SetCaption("x");
    CtrlSourceLbl[bit]->SetCaption("........xxx");
  }
  for (TLabel* label : {ActCtrlValueLbl, ActStatValueLbl, WarnCodeValueLbl, ErrorCodeValueLbl}) {
    label->SetCaption("$xxxx");
  }
  ActOpMainStateValueLbl->SetCaption("$xx");
  ActOpSubStateValueLbl->SetCaption("$xx");
  for (TLabel* label : {ActPosValueLbl, DemPosValueLbl, ForceFactorValueLbl, MotorCurrentValueLbl,
                        LogSupVoltageValueLbl, MotSupVoltageValueLbl, OpStateStringLbl}) {
    label->SetCaption("xxx");
  }
  for (TControl* control :
       {static_cast<TControl*>(WarnErrorLbl), static_cast<TControl*>(WarnIco),
        static_cast<TControl*>(ErrorIco), static_cast<TControl*>(HelpIco),
        static_cast<TControl*>(PCCmdIntfChecked), static_cast<TControl*>(PCCmdIntfUnChecked),
        static_cast<TControl*>(PCCmdIntfLabel), static_cast<TControl*>(AutoIncChecked),
        static_cast<TControl*>(AutoIncUnChecked), static_cast<TControl*>(AutoIncLabel)}) {
    control->SetVisible(false);
  }
  for (TButton* button :
       {ReadCmdBtn, SendCmdBtn, IncPosN10Btn, IncPosN1Btn, IncPosP1Btn, IncPosP10Btn}) {
    button->SetEnabled(false);
  }
  if (service_->GetServiceStatus() != ssStarted) return;  // no lines without the service's bindings
  const int count = service_->GetIOLineCount();
  IOForcePnl->SetVisible(count > 0);
  for (int line = 0; line < static_cast<int>(force_lines_.size()); ++line) {
    TForceLine& force_line = *force_lines_[static_cast<size_t>(line)];
    force_line.SetVisible(line < count);
    // The service is asked only about lines below its count; spare rows are just hidden.
    if (line >= count) continue;
    force_line.LeftLabel->SetCaption(service_->GetIOLineLabel(line) + " - xxxx");
    force_line.SetImage(TForceLine::isForceMask, piNotForceable);
    force_line.SetImage(TForceLine::isForceValue, piNotForceable);
    force_line.SetImage(TForceLine::isActualValue, piActualValueUnknown);
  }
}

// With `live` false only the rows and their captions are updated, and the images stay as
// ClearDisplays left them, so that call has to come first.
void TControlPanelForm::ShowIOPanel(bool live) {
  const int count = service_->GetIOLineCount();
  IOForcePnl->SetVisible(count > 0);
  const bool guest = UserLevel() == kGuest;
  for (int line = 0; line < static_cast<int>(force_lines_.size()); ++line) {
    TForceLine& force_line = *force_lines_[static_cast<size_t>(line)];
    force_line.SetVisible(line < count);
    if (line >= count) continue;
    const std::string label = service_->GetIOLineLabel(line);
    force_line.LeftLabel->SetCaption(label + " - " +
                                     (service_->IsOutputLine(line) ? "Output" : "Input"));
    if (!live) continue;
    // A guest, or a line whose label contains "X4.12", gets the not-forceable image in both force
    // columns; the actual value is still shown.
    const bool forceable = !guest && label.find("X4.12") == std::string::npos;
    const auto bit_image = [](bool set) { return set ? piForceBitSet : piForceBitClear; };
    force_line.SetImage(TForceLine::isForceMask,
                        forceable ? bit_image(service_->GetForceMaskBit(line)) : piNotForceable);
    force_line.SetImage(TForceLine::isForceValue,
                        forceable ? bit_image(service_->GetForceValueBit(line)) : piNotForceable);
    force_line.SetImage(TForceLine::isActualValue, service_->GetActualValueBit(line)
                                                       ? piActualValueSet
                                                       : piActualValueClear);
  }
}

}  // namespace tav
