/*
 * Passes the requests of the edition's windows on to the main form or to the program's shared
 * windows, keeping no state beyond the reference to the form. The shared windows are looked up in
 * ProgramForms at the time of the call, and a show request for one that does not exist does
 * nothing.
 */
#include "app/forms/main_form_edition_shell.h"

#include <utility>

#include "app/forms/info/about_box_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "comm/forms/can_manager_view_form.h"
#include "edition/forms/table/zeb_app_form.h"
#include "runtime/forms/debug_window.h"
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"

namespace tav {

void TMainFormEditionShell::RequestLogin(const std::string& mode) {
  main_form_.RequestLogin(nullptr, mode);
}

bool TMainFormEditionShell::LoginRunning() const { return !main_form_.IsReady(); }

void TMainFormEditionShell::ShowServiceTool() { main_form_.ShowServiceTool(); }

void TMainFormEditionShell::ShowZebAppForm() { main_form_.ShowZebAppForm(); }

// Without a table window nothing can object: the answer is true and then is not called.
bool TMainFormEditionShell::TableWindowLetsGo(std::function<void()> then) {
  return !ProgramForms.ZebAppForm || ProgramForms.ZebAppForm->LetsDriveGo(std::move(then));
}

void TMainFormEditionShell::ShowAbout() {
  if (ProgramForms.AboutBoxForm) ProgramForms.AboutBoxForm->ShowModal();
}

void TMainFormEditionShell::ShowDebugWindow() {
  if (ProgramForms.DebugWindow) ProgramForms.DebugWindow->Show();
}

void TMainFormEditionShell::ShowCanManager() {
  if (ProgramForms.CanManagerViewForm) ProgramForms.CanManagerViewForm->Show();
}

void TMainFormEditionShell::ShowMotorWizard() {
  if (ProgramForms.MotorWizardDialog) ProgramForms.MotorWizardDialog->ShowModal();
}

TImageList* TMainFormEditionShell::Images() { return main_form_.ImageList; }

}  // namespace tav
