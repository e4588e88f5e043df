// The finish of the motor wizard: the list of changed recommendations and the write sequence,
// which stops a running firmware (the edition saves its table first) and writes every wizard
// parameter the drive has in one batch.
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/radio_parameters.h"
#include "device/status/status_service.h"
#include "runtime/tasks/kx_task.h"
#include "tools/motor_wizard/mot_wiz_edition.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {
std::string ShownName(const TWizardParameter& parameter) {
  const std::string caption = parameter.GetCaption();
  return caption.empty() ? parameter.Name : caption;
}

// False also when the parameter does not hold values of type T. BuildChangeList can therefore join
// the calls for several types with "or", and only the one that fits has a say.
template <class T>
bool Differs(const TWizardParameter& parameter) {
  const auto* values = dynamic_cast<const TWizParValues<T>*>(&parameter);
  return values && values->Value != values->ActualValue;
}
}  // namespace

// The list holds plain pointers into the loaded definition's parameters and is a snapshot: values
// changed afterwards show up only after another call.
void TMotWizManager::BuildChangeList() {
  ChangeList.clear();
  const TWizItems items(*this, "BuildChangeList");
  for (int32_t i = 0; i < GetParameterCount(); ++i) {
    TWizardParameter& parameter = GetParameterByIndex(i);
    // The check form names the drive parameter; one the drive lacks is never written either.
    if (!parameter.InTree) continue;
    bool differs = false;
    if (const auto* number = dynamic_cast<const TWizParDouble*>(&parameter)) {
      // Numbers are compared after conversion to the drive's raw value, so a difference too small
      // for its resolution does not count. If the raw value counted whole units, 1500.2 and 1500.4
      // would both be 1500 and the parameter would not be listed.
      differs = items.Raw(number->ActualValue, number->UnitUUID) !=
                items.Raw(number->Value, number->UnitUUID);
    } else {
      differs = Differs<int32_t>(parameter) || Differs<bool>(parameter) ||
                Differs<std::string>(parameter);
    }
    if (differs) ChangeList.push_back(&parameter);
  }
}

// These callbacks drive the sequence: each step connects its client and requests a turn, and the
// callback does the work and starts the next step. Table save, stop and batch thus run one after
// the other without blocking the GUI thread.
void TMotWizManager::BindClients() {
  ParameterClient.OnRequest = [this](TServiceClient& client) { WriteParameters(client); };
  ParameterClient.OnNotify = [this](TDeviceService*, TServiceClient&) { WriteDone(true); };
  StatusClient.OnRequest = [this](TServiceClient&) { StopDrive(); };
  StatusClient.OnUpdate = [this](TServiceClient&) { CheckDriveStopped(); };
  ConfiguratorClient.OnRequest = [this](TServiceClient&) { SaveTable(); };
  ConfiguratorClient.OnNotify = [this](TDeviceService*, TServiceClient&) { TableSaved(); };
  const auto gone = [this](TServiceClient&) {
    // The test keeps a provider that goes away outside a sequence from producing a message or a
    // call of OnWriteEnd.
    if (writing_) EndWrite(false, "The connection to the drive ended before the wizard wrote.");
  };
  ParameterClient.OnProviderGone = gone;
  StatusClient.OnProviderGone = gone;
  ConfiguratorClient.OnProviderGone = gone;
}

// WriteState tells where the sequence stands: 3 while the table is saved, 1 while the stop waits
// for its turn, 2 until the firmware has stopped, and 0 for the parameter step and at rest.
void TMotWizManager::StartWrite() {
  writing_ = true;
  batch_started_ = false;
  WriteState = 0;
  // Without a status service, or with the firmware already at rest, there is nothing to stop, and
  // the batch is requested directly.
  if (!StatusService || !StatusService->FirmwareRunning()) {
    StartParameterStep();
  } else if (edition_ && ZebConfiguratorService &&
             ZebConfiguratorService->GetServiceStatus() != ssNotAvailable) {
    // A drive without the configurator has no table of it to save.
    WriteState = 3;
    ConfiguratorClient.Connect(edition_->ConfiguratorProvider(*ZebConfiguratorService));
    ConfiguratorClient.Request();
  } else {
    StartStatusStep();
  }
}

void TMotWizManager::CancelWrite() {
  // Once the batch has started a cancel has no effect; the sequence then ends through WriteDone.
  if (writing_ && !batch_started_) EndWrite(false, "");
}

void TMotWizManager::SaveTable() {
  ConfiguratorClient.Wait(KxInfinite);
  edition_->SaveTable(*ZebConfiguratorService, ConfiguratorClient);
}

void TMotWizManager::TableSaved() {
  // The outcome is read while the client still has its turn at the configurator; an empty text
  // means that the table was saved.
  const std::string failure = edition_->TableSaveFailure(*ZebConfiguratorService);
  ConfiguratorClient.Release();
  ConfiguratorClient.Disconnect();
  // Stopped, the firmware would lose the table the drive did not save.
  if (!failure.empty()) {
    EndWrite(false, "The table was not saved on the drive: " + failure +
                        ". The firmware runs on and nothing was written.");
    return;
  }
  StartStatusStep();
}

void TMotWizManager::StartStatusStep() {
  // Set before the request, because StopDrive ignores any call in another state.
  WriteState = 1;
  StatusClient.Connect(StatusService->Provider());
  StatusClient.Request();
}

void TMotWizManager::StopDrive() {
  // A turn served again after the stop was sent finds state 2 and does not send it twice.
  if (WriteState != 1) return;
  StatusService->StopFirmware();
  // The turn is given back but the client stays connected, since CheckDriveStopped depends on its
  // updates.
  StatusClient.Release();
  WriteState = 2;
}

// Called on every status update. While the firmware still runs neither branch applies, and the
// sequence waits for the next update.
void TMotWizManager::CheckDriveStopped() {
  if (WriteState != 2) return;
  // Tested ahead of the running state, so that a lost connection is never taken for a stopped
  // firmware and followed by the batch.
  if (StatusService->ConnectionLost()) {
    EndWrite(false, "The connection to the drive was lost while it stopped; nothing was written.");
  } else if (!StatusService->FirmwareRunning()) {
    WriteState = 0;
    // Disconnected before the next step, as the status updates have no further part in the
    // sequence.
    StatusClient.Disconnect();
    StartParameterStep();
  }
}

void TMotWizManager::StartParameterStep() {
  if (!ParameterService) {
    EndWrite(false, "The drive has no parameter service; nothing was written.");
    return;
  }
  ParameterClient.Connect(ParameterService->Provider());
  ParameterClient.Request();
}

void TMotWizManager::WriteParameters(TServiceClient& client) {
  // Served again without the batch's notice: the service gave the batch up (the drive fell
  // silent or the connection was lost), so what did not reach the drive is named now.
  if (batch_started_) {
    WriteDone(false);
    return;
  }
  // From here on CancelWrite does nothing, and a second request is read as a batch given up.
  batch_started_ = true;
  written_.clear();
  ParameterService->PrepareModify(client);
  for (int32_t i = 0; i < GetParameterCount(); ++i) {
    TWizardParameter& parameter = GetParameterByIndex(i);
    // Parameters skipped here are not in written_ either, so WriteDone never reports them.
    if (!parameter.InTree || parameter.ReadOnlyPar) continue;
    // One gone from the tree or refusing its value is named once the batch is done.
    written_.push_back(&parameter);
    TParameter* node = ParameterService->GetParameter(parameter.TreeUPID);
    // Only a parameter that took its value joins the batch. One that refused stays in written_,
    // where the comparison in WriteDone decides whether it is named.
    if (node && SetDriveValue(parameter, *node)) node->Modify(client);
  }
  client.Wait(KxInfinite);
  ParameterService->ExecuteModify(client);
}

// Sets the value on the parameter object only; the caller adds it to the batch with Modify. A
// parameter of none of the four classes is left unchanged and counts as accepted.
bool TMotWizManager::SetDriveValue(TWizardParameter& parameter, TParameter& node) {
  try {
    if (const auto* number = dynamic_cast<const TWizParDouble*>(&parameter)) {
      // The raw rounding: the drive gets the value at its own resolution.
      node.SetRawValue(usSI, TWizItems(*this, "WriteParameters").Raw(number->ActualValue, number->UnitUUID));
    } else if (const auto* text = dynamic_cast<const TWizParString*>(&parameter)) {
      node.SetValueText(text->ActualValue, usSI, "SCALED");
    } else if (const auto* choice = dynamic_cast<const TWizParEnum*>(&parameter)) {
      // Radio parameters take the choice through their own SetValue, so they are tested for before
      // the raw value is used.
      if (auto* radio = dynamic_cast<TGenericRadioDirParameter*>(&node)) {
        radio->SetValue(choice->ActualValue);
      } else {
        node.SetRawValue(usSI, choice->ActualValue);
      }
    } else if (const auto* flag = dynamic_cast<const TWizParBoolean*>(&parameter)) {
      node.SetBoolValue(flag->ActualValue);
    }
    return true;
  } catch (const std::exception&) {
    // Turned into a result so that one refused value does not keep the remaining parameters from
    // being written.
    return false;
  }
}

bool TMotWizManager::DriveHolds(TWizardParameter& parameter, const TParameter& node) {
  try {
    if (const auto* number = dynamic_cast<const TWizParDouble*>(&parameter)) {
      // Compared in raw units, just as it was written: a value the drive had to round would not
      // equal the wizard's number.
      return node.GetRawValue() ==
             TWizItems(*this, "WriteDone").Raw(number->ActualValue, number->UnitUUID);
    }
    if (const auto* text = dynamic_cast<const TWizParString*>(&parameter)) {
      // Read in the same unit system and "SCALED" mode that SetDriveValue writes with, as texts in
      // different modes would not match.
      return node.GetValueText(usSI, "SCALED").Value == text->ActualValue;
    }
    if (const auto* choice = dynamic_cast<const TWizParEnum*>(&parameter)) {
      return node.GetRawValue() == choice->ActualValue;
    }
    if (const auto* flag = dynamic_cast<const TWizParBoolean*>(&parameter)) {
      return node.GetBoolValue() == flag->ActualValue;
    }
    return true;
  } catch (const std::exception&) {
    // A value that cannot be read counts as not held, so the parameter is named to the user.
    return false;
  }
}

// Checks by reading back instead of relying on the notice alone. The message stays empty if every
// value matches, and a completed batch then ends without a dialog.
void TMotWizManager::WriteDone(bool batch_completed) {
  std::string message;
  for (TWizardParameter* parameter : written_) {
    const TParameter* node = ParameterService->GetParameter(parameter->TreeUPID);
    if (node && DriveHolds(*parameter, *node)) continue;
    // The heading is added with the first mismatch only; every further one adds just its own line.
    if (message.empty()) message = "The drive does not hold the wizard's value of:";
    message += "\n" + ShownName(*parameter);
  }
  if (!batch_completed) {
    message = "The connection to the drive was lost while the wizard wrote." +
              (message.empty() ? "" : "\n" + message);
  } else {
    definition_->visible_pages.clear();
  }
  EndWrite(batch_completed, message);
}

void TMotWizManager::EndWrite(bool completed, const std::string& message) {
  // The state is reset before the clients are disconnected, so a provider-gone callback arriving
  // meanwhile finds writing_ false and does not end the sequence a second time.
  writing_ = false;
  batch_started_ = false;
  WriteState = 0;
  written_.clear();
  for (TServiceClient* client : {&ParameterClient, &StatusClient, &ConfiguratorClient}) {
    client->Disconnect();
  }
  // A completed batch with values that did not take is a warning, an aborted sequence an error.
  // CancelWrite passes an empty text and so ends without a dialog.
  if (!message.empty()) MessageDlg(message, completed ? mtWarning : mtError, mbOK);
  // Called last, when the flags and clients are already reset, so the handler finds the manager
  // ready for another StartWrite.
  if (OnWriteEnd) OnWriteEnd(completed);
}

}  // namespace tav
