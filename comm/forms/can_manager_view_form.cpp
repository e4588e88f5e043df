/*
 * Ties a settings window to the CAN driver that the manager hands out. The constructor builds the
 * controls and then calls FormCreate, which registers two callbacks with the driver and fills the
 * lists. A choice in a list goes straight to the driver as an item index. In the other direction,
 * the driver's settings callback and the showing of the window lead to UpdateSettingsView, which
 * copies the driver's state into the controls. Without a driver the lists are filled but locked.
 */
#include "comm/forms/can_manager_view_form.h"

#include <string>

#include "comm/can/can_driver.h"
#include "comm/can/can_frame_layout.h"
#include "comm/can/can_manager.h"

namespace tav {

namespace {
constexpr int kComboLeft = 150;
}

TCanManagerViewForm::TCanManagerViewForm(TComponent* owner, TCANManager& manager) : TForm(owner) {
  SetName("CanManagerViewForm");
  SetCaption("CANVesk Manager");
  SetClientSize(480, 330);

  SettingsPanel = new TPanel(this);
  SettingsPanel->SetHeight(132);
  SettingsPanel->SetAlign(alTop);
  SettingsPanel->SetParent(this);

  InterfaceLabel = MakeLabel("Interface:", 12);
  InterfaceCombo = MakeCombo(8, &TCanManagerViewForm::InterfaceComboChange);
  BaudRateLabel = MakeLabel("Baud Rate:", 44);
  BaudRateCombo = MakeCombo(40, &TCanManagerViewForm::BaudRateComboChange);
  MasterMACIDLabel = MakeLabel("Vesk-Master MAC-ID", 76);
  MasterMACIDCombo = MakeCombo(72, &TCanManagerViewForm::MasterMACIDComboChange);
  StatusLabel = MakeLabel("Status:", 106);
  StatusLbl = MakeLabel("Disconnected", 106);
  // MakeLabel puts its labels at the left edge, where this one would cover "Status:", so it moves
  // to the column of the lists.
  StatusLbl->SetBounds(kComboLeft, 106, 250, 17);
  TFont bold = StatusLbl->Font();
  bold.Style |= fsBold;
  StatusLbl->SetFont(bold);

  ReportMemo = new TMemo(this);
  ReportMemo->SetAlign(alClient);
  ReportMemo->SetReadOnly(true);
  ReportMemo->WordWrap = false;
  ReportMemo->ScrollBars = ssBoth;
  ReportMemo->SetParent(this);

  OnShow = [this](TComponent& sender) { FormShow(sender); };
  // Comes last because it fills the lists and hands ReportMemo to the driver, so the controls must
  // exist.
  FormCreate(manager);
}

// The driver's callbacks hold this form and its memo, so they are taken back before either is
// freed. The driver itself must still exist at this point.
TCanManagerViewForm::~TCanManagerViewForm() {
  if (!driver_) return;
  driver_->SetReportMemo(nullptr);
  driver_->SetOnSettingsChanged(nullptr);
}

TLabel* TCanManagerViewForm::MakeLabel(const std::string& caption, int top) {
  auto* label = new TLabel(this);
  label->SetCaption(caption);
  label->SetBounds(8, top, 136, 17);
  label->SetParent(SettingsPanel);
  return label;
}

TComboBox* TCanManagerViewForm::MakeCombo(int top,
                                          void (TCanManagerViewForm::*change)(TComponent&)) {
  auto* combo = new TComboBox(this);
  combo->SetBounds(kComboLeft, top, 180, 25);
  combo->SetParent(SettingsPanel);
  combo->OnChange = [this, change](TComponent& sender) { (this->*change)(sender); };
  return combo;
}

void TCanManagerViewForm::FormCreate(TCANManager& manager) {
  driver_ = manager.Driver();
  if (driver_) {
    driver_->SetReportMemo(
        [memo = ReportMemo](const std::string& line) { memo->Lines().Add(line); });
    ReportMemo->Lines().Add(" ");
    driver_->SetOnSettingsChanged([this] { UpdateSettingsView(); });
  }
  // The change handlers pass on the bare item index, so an entry's position must stay the
  // manager's index for it.
  for (int i = 0; i < manager.GetBaudRateCount(); ++i) {
    BaudRateCombo->Items().Add(manager.GetBaudRateName(i));
  }
  // Index and node number are the same: the entries run from 0 to kCanNodeCount - 1.
  for (int node = 0; node < kCanNodeCount; ++node) {
    MasterMACIDCombo->Items().Add(std::to_string(node));
  }
  for (int i = 0; i < manager.GetInterfaceCount(); ++i) {
    InterfaceCombo->Items().Add(manager.GetInterfaceName(i));
  }
  BaudRateCombo->SetItemIndex(0);
  InterfaceCombo->SetItemIndex(0);
}

void TCanManagerViewForm::FormShow(TComponent&) { UpdateSettingsView(); }

void TCanManagerViewForm::UpdateSettingsView() {
  // Stays false without a driver, which locks the lists; with one, they open only while it is
  // offline.
  bool editable = false;
  if (!driver_) {
    StatusLbl->SetCaption("No CAN Driver assigned!");
  } else {
    BaudRateCombo->SetItemIndex(driver_->BaudRateSelection());
    InterfaceCombo->SetItemIndex(driver_->InterfaceSelection());
    MasterMACIDCombo->SetItemIndex(driver_->MasterNode());
    StatusLbl->SetCaption(driver_->GetStatusText());
    editable = driver_->IsOffline();
  }
  for (TComboBox* combo : {InterfaceCombo, BaudRateCombo, MasterMACIDCombo}) {
    combo->SetEnabled(editable);
  }
}

void TCanManagerViewForm::BaudRateComboChange(TComponent&) {
  if (driver_) driver_->SetBaudRateSelection(BaudRateCombo->ItemIndex());
}

void TCanManagerViewForm::InterfaceComboChange(TComponent&) {
  if (driver_) driver_->SetInterfaceSelection(InterfaceCombo->ItemIndex());
}

void TCanManagerViewForm::MasterMACIDComboChange(TComponent&) {
  if (driver_) driver_->SetMasterNode(MasterMACIDCombo->ItemIndex());
}

}  // namespace tav
