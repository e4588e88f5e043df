#pragma once

namespace tav {

class TFinishChkForm;
class TMotWizManager;

// What the wizard dialog's Finish runs before its controls wait for the write: the change check
// when a recommendation differs from the value to write, then the question whether to stop a
// running firmware (in the edition, to save the table first), then the manager's write. False
// when the user ended it there; nothing is written then.
bool FinishMotorWizard(TMotWizManager& manager, TFinishChkForm& check_form);

}  // namespace tav
