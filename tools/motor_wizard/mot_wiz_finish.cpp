/*
 * Runs the wizard's last steps in order: build the change list, let the user check it, confirm
 * stopping the firmware, start the write. Recommendations accepted in the check form stay in the
 * parameters even if the user then answers No.
 */
#include "tools/motor_wizard/mot_wiz_finish.h"

#include "device/status/status_service.h"
#include "tools/motor_wizard/finish_chk_form.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

bool FinishMotorWizard(TMotWizManager& manager, TFinishChkForm& check_form) {
  manager.BuildChangeList();
  if (manager.GetChangeCount() > 0) {
    check_form.Fill(manager);
    if (check_form.ShowModal() != mrOk) return false;
  }
  if (manager.StatusService && manager.StatusService->FirmwareRunning()) {
    const char* question =
        manager.IsEdition() ? "StopAndSaveTableBeforeDownload" : "StopBeforeDownload";
    if (MessageDlg(WizardText(question), mtConfirmation, mbYesNo) != mrYes) return false;
  }
  manager.StartWrite();
  return true;
}

}  // namespace tav
