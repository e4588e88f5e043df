// What the configurator window shows and allows while its service does not serve or its drive
// is lost, and the position table window's questions before the drive goes.
#include <set>
#include <string>
#include <utility>

#include "device/devices/device.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/configurator/zeb_table_entry.h"
#include "edition/configurator/zeb_text.h"
#include "edition/edition_shell.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

// Decides what the window shows when its service stops serving or its drive is lost, and takes
// unsent table entries through a write and a flash save before the user leaves the drive.
// UnsentEntriesLetGo asks the question and starts the download. ContinueUnsentSave then advances
// unsent_save_ from the service's change bits, and UnsentSaveStep, run from UpdateActions, makes
// the next request once no update is pending. The stages run usNone, usWriting, usSaveDue,
// usSaving, usSaved and back to usNone, where the stored continuation resumes the leave.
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

// NoOfCyclesEdt also needs a limited sequence, the same rule UpdateSequencer applies, so a drive
// that answers again does not open it for an unlimited one.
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
  // A lost drive wins over the online device type; with neither, the panel is emptied.
  const char* key = DriveLost()                               ? "ZebConnectionLost"
                    : device_ && device_->DeviceType() == dtOnline ? "ZebConnected"
                                                                   : nullptr;
  StatusBar->SetPanelText(0, key ? Word(key) : "");
}

void TZebConfiguratorAppForm::UpdateActions() {
  TForm::UpdateActions();
  ShowConnection();
  UnsentSaveStep();
}

namespace {
std::string EntryNumbers(const std::set<const TZebTableEntry*>& entries) {
  // The incoming set is ordered by address, so the numbers are sorted again: entries 12 and 3 give
  // "3, 12".
  std::set<int32_t> numbers;
  for (const TZebTableEntry* entry : entries) numbers.insert(entry->Number());
  std::string text;
  for (int32_t number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}
}  // namespace

bool TZebConfiguratorAppForm::UnsentEntriesLetGo(std::function<void()> then) {
  if (unsent_answered_ || !service_ || service_->Unsent().empty()) return true;
  // Set before the dialog opens, so a second call meanwhile does not ask again. It stays set after
  // No and during the save, which lets the repeated leave pass; Cancel and a failed write clear
  // it.
  unsent_answered_ = true;
  const int answer = MessageDlg(Word("ZebUnsentEntries") + " " + EntryNumbers(service_->Unsent()) +
                                    ". " + Word("ZebSaveUnsentEntries"),
                                mtWarning, mbYesNoCancel);
  if (answer == mrNo) return true;
  if (answer == mrYes && Serving()) {
    // The continuation and the stage are stored before the download is requested, so the update
    // that reports its result finds them in place.
    after_unsent_save_ = std::move(then);
    unsent_save_ = usWriting;
    service_->RequestDownload();
  } else if (answer == mrYes) {
    // A service that does not serve writes nothing.
    MessageDlg(Word("ZebEntriesStillUnsent") + " " + EntryNumbers(service_->Unsent()) + ".",
               mtWarning, mbOK);
    unsent_answered_ = false;
  } else {
    unsent_answered_ = false;
  }
  return false;
}

void TZebConfiguratorAppForm::ContinueUnsentSave() {
  if (unsent_save_ == usNone || !service_) return;
  const uint8_t bits = service_->ChangeBits();
  if (unsent_save_ == usWriting) {
    const TZebConfiguratorService::TWorkerState state = service_->State();
    const bool writing = (state >= TZebConfiguratorService::wsDownloadVersion &&
                          state <= TZebConfiguratorService::wsDownloadChunk) ||
                         (service_->Latch() & TZebConfiguratorService::ltDownload);
    // An update with changed entries is not enough: while the worker is in a download state or a
    // download is still latched, the unsent set is not final.
    if (!(bits & zcEntries) || writing) return;
    if (!service_->Unsent().empty()) {
      // The numbers are collected and the state is reset before the message opens, so an update
      // arriving meanwhile finds usNone and does nothing.
      const std::string numbers = EntryNumbers(service_->Unsent());
      StopUnsentSave();
      MessageDlg(Word("ZebEntriesStillUnsent") + " " + numbers + ".", mtWarning, mbOK);
      return;
    }
    unsent_save_ = usSaveDue;  // asked for once the update is over
    return;
  }
  if (unsent_save_ != usSaving || !(bits & zcSaved)) return;
  if (!service_->SaveFailure().empty()) {
    StopUnsentSave();  // the user is told why, as for Save Permanently
    return;
  }
  unsent_save_ = usSaved;
}

void TZebConfiguratorAppForm::UnsentSaveStep() {
  if (!service_ || UpdatePending()) return;
  if (unsent_save_ == usSaveDue) {
    unsent_save_ = usSaving;
    save_asked_ = true;  // a save that fails says so, as Save Permanently's does
    service_->RequestSaveToFlash();
  } else if (unsent_save_ == usSaved) {
    unsent_save_ = usNone;
    leave_continues_ = true;
    // The function is moved out before it runs, because the logout it may lead to clears
    // after_unsent_save_ through StopUnsentSave and could otherwise destroy it while it is
    // running.
    if (std::function<void()> then = std::exchange(after_unsent_save_, nullptr)) then();
  }
}

void TZebConfiguratorAppForm::StopUnsentSave() {
  unsent_save_ = usNone;
  unsent_answered_ = false;
  after_unsent_save_ = nullptr;
}

bool TZebConfiguratorAppForm::TableWindowLetsGo(std::function<void()> then) {
  // Without a shell the answer is true and the continuation is dropped, so the caller goes on by
  // itself.
  return !EditionShell || EditionShell->TableWindowLetsGo(std::move(then));
}

}  // namespace tav
