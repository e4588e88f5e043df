// What the configurator window shows and allows while its service does not serve or its drive
// is lost, and the position table window's questions before the drive goes.
#include <utility>

#include "device/devices/device.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/configurator/zeb_text.h"
#include "edition/edition_shell.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"

namespace tav {

void TZebConfiguratorAppForm::ShowServiceState() {
  const bool serving = Connected() && Serving();
  MainPanel->SetVisible(serving);
  if (serving) {
    MainPanel->SetEnabled(true);
    UpdateDriveLink();
  }
  ServiceReasonLbl->SetCaption(serving || !service_ ? "" : NotServingText());
  ServiceReasonPnl->SetVisible(!serving && service_);
}

std::string TZebConfiguratorAppForm::NotServingText() const {
  if (service_->GetServiceStatus() == ssNotAvailable) return Word("ZebNoConfiguratorService");
  return Word("ZebConfiguratorNotServing") + " " + service_->NotServingReason() + ".";
}

void TZebConfiguratorAppForm::UpdateDriveLink() {
  const bool answers = !DriveLost();
  CtrlPnl->SetEnabled(answers);
  for (TControl* edit : std::initializer_list<TControl*>{AxisNameEdt, CmdSeqEdt, SeqContChk,
                                                         CommandNameEdt, CommandTypeCbo}) {
    edit->SetEnabled(answers);
  }
  for (TEdit* edit : ParEdt) edit->SetEnabled(answers);
  NoOfCyclesEdt->SetEnabled(answers && !service_->IsSequenceUnlimited());
}

void TZebConfiguratorAppForm::ShowConnection() {
  const char* key = DriveLost()                               ? "ZebConnectionLost"
                    : device_ && device_->DeviceType() == dtOnline ? "ZebConnected"
                                                                   : nullptr;
  StatusBar->SetPanelText(0, key ? Word(key) : "");
}

void TZebConfiguratorAppForm::UpdateActions() {
  TForm::UpdateActions();
  ShowConnection();
}

bool TZebConfiguratorAppForm::TableWindowLetsGo(std::function<void()> then) {
  return !EditionShell || EditionShell->TableWindowLetsGo(std::move(then));
}

}  // namespace tav
