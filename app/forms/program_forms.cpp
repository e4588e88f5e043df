/*
 * Fills the program's table of forms once the main form and the managers exist. CreateProgramForms
 * makes each form with the main form as owner and puts the pointer into ProgramForms, into a
 * global of the form's own, or into both, depending on how other code reaches it. Some forms take
 * the main form's services or a global manager, and a few take forms made earlier in the same run,
 * so the order of the statements is part of the contract.
 */
#include "app/forms/program_forms.h"

#include "app/forms/conf_wizard.h"
#include "app/forms/info/about_box_form.h"
#include "app/forms/info/version_info_form.h"
#include "app/forms/language_sel_form.h"
#include "app/forms/login/choose_port_form.h"
#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_form_windows.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/login/login_msg_form.h"
#include "app/forms/main_form.h"
#include "app/forms/scan/adapter_form.h"
#include "app/forms/scan/can_login_form.h"
#include "app/forms/scan/eth_login_form.h"
#include "app/forms/scan/scan_form.h"
#include "comm/forms/can_manager_view_form.h"
#include "comm/forms/comm_test_form.h"
#include "comm/serial/comm_port_manager.h"
#include "curves/forms/curve_view_form.h"
#include "curves/forms/wizard_form.h"
#include "data/views/par_wizard_form.h"
#include "data/views/upid_browser_form.h"
#include "device/config/imp_warn_form.h"
#include "device/config/mod_check_form.h"
#include "device/language/vendor_data.h"
#include "device/properties/property_window.h"
#include "device/vesk/developer_password.h"
#include "edition/forms/table/zeb_app_form.h"
#include "runtime/forms/debug_window.h"
#include "runtime/forms/filter_dialog.h"
#include "runtime/forms/filter_editor.h"
#include "runtime/forms/program_viewer.h"
#include "runtime/objects/object_registry_manager.h"
#include "scope/forms/osci_set_view.h"
#include "scope/forms/set_name_dlg.h"
#include "scripting/forms/scr_ta_man_form.h"
#include "scripting/forms/test_window.h"
#include "scripting/forms/unit_test_form.h"
#include "tools/export/raw_data_check_form.h"
#include "tools/loader/loader_dialog.h"
#include "tools/loader/loader_test_form.h"
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "tools/motor_wizard/finish_chk_form.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/search/search_next_form.h"
#include "tools/search/search_par_form.h"
#include "ui/dialogs/btn_right_dlg.h"
#include "ui/dialogs/input_dialog.h"
#include "ui/dialogs/min_max_editor.h"
#include "ui/dialogs/select_list_dlg.h"
#include "ui/dialogs/show_warn_form.h"

namespace tav {

// Its fields are null until CreateProgramForms has run. They are plain pointers that own nothing,
// so the end of this object deletes no form.
TProgramForms ProgramForms;

// CommPortManager, DebugManager, ObjectRegistry and VendorData are dereferenced here without a
// test, so they must be set before the call. Call it once: a second call would make a second set
// of forms and turn the fields and globals to it, while the first set stays with the main form.
void CreateProgramForms(TMainForm& main_form) {
  TProgramForms& forms = ProgramForms;
  forms.MinMaxEditor = new TMinMaxEditor(&main_form);
  forms.TestWindow = new TTestWindow(&main_form, main_form.System().DeviceManager());
  forms.LoaderTestForm = new TLoaderTestForm(&main_form, main_form.System().DeviceManager());
  forms.InputDialog = new TInputDialog(&main_form);
  forms.UnitTestForm = new TUnitTestForm(&main_form);
  forms.CommTestForm = new TCommTestForm(&main_form, *CommPortManager);
  forms.FilterEditor = new TFilterEditor(&main_form, DebugManager->Filters());
  forms.FilterDialog = new TFilterDialog(&main_form);
  forms.ProgramViewer = new TProgramViewer(&main_form, *ObjectRegistry);
  forms.LoaderDialog = new TLoaderDialog(&main_form);
  forms.DebugWindow = new TDebugWindow(&main_form, *DebugManager);
  // Made before the motor wizard's dialog, which takes it by reference.
  forms.FinishChkForm = new TFinishChkForm(&main_form);
  // The dialog builds the wizard's pages and binds their callbacks.
  if (MotWizManager) {
    // Without a MotWizManager the field stays null, so code that uses MotorWizardDialog must allow
    // for that.
    forms.MotorWizardDialog = new TMotorWizardDialog(&main_form, *MotWizManager,
                                                     *forms.FinishChkForm, main_form.ImageList);
  }
  forms.CanManagerViewForm = new TCanManagerViewForm(&main_form, main_form.System().CANManager());
  forms.LanguageSelForm = new TLanguageSelForm(&main_form);
  // A reference to the main form's own registry, not a copy. The lambda below keeps referring to
  // that registry after this function returns, so the registry has to live as long as the login
  // dialog can ask for a password check.
  const TProgramRegistry& settings = main_form.ProgramRegistry();
  forms.DeviceLoginDialog =
      new TDeviceLoginDialog(&main_form, [&settings](const std::string& password) {
        return IsDeveloperPassword(settings, password);
      });
  // Reached by its global alone; ProgramForms has no field for it.
  SelectListDlg = new TSelectListDlg(&main_form);
  forms.BtnRightDlg = new TBtnRightDlg(&main_form);
  forms.LoginInfoForm = new TLoginInfoForm(&main_form);
  forms.LoginMsgForm = new TLoginMsgForm(&main_form);
  // The services of a device being opened write into these two, through LoginWindows.
  new TLoginFormWindows(&main_form, *forms.LoginInfoForm, *forms.LoginMsgForm);
  forms.ChoosePortForm = new TChoosePortForm(&main_form, settings);
  forms.ScanForm = new TScanForm(&main_form);
  forms.CANLoginForm = new TCANLoginForm(&main_form);
  forms.AdapterForm = new TAdapterForm(&main_form);
  forms.ETHLoginForm = new TETHLoginForm(&main_form);
  forms.RawDataCheckForm = new TRawDataCheckForm(&main_form);
  // The configuration import's log, selection dialog and result box, reached by their globals.
  ImpWarnForm = new TImpWarnForm(&main_form);
  ModCheckForm = new TModCheckForm(&main_form);
  ShowWarnForm = new TShowWarnForm(&main_form);
  // The parameter list and the watch windows reach these two by their globals.
  UPIDBrowserForm = new TUPIDBrowserForm(&main_form);
  ParWizardForm = new TParWizardForm(&main_form);
  forms.SearchParForm = new TSearchParForm(&main_form);
  forms.SearchNextForm = new TSearchNextForm(&main_form);
  forms.ConfWizard = new TConfWizard(&main_form);
  // The path is joined without a separator, so ProgramDir has to end with one for the file to be
  // found in that folder.
  forms.VersionInfoForm =
      new TVersionInfoForm(&main_form, main_form.Folders().ProgramDir + "ReleaseInfo.txt");
  // Takes the version form by reference, so that form has to be made first.
  forms.AboutBoxForm = new TAboutBoxForm(&main_form, *VendorData, *forms.VersionInfoForm);
  // The views show their objects in it, from data/views on up.
  forms.PropertyInspector = PropertyInspector = new TPropertyInspector(&main_form);
  // Hands the inspector the check box that belongs to the login dialog, which is why the dialog is
  // made further up. Moved above it, this line would go through a null field.
  PropertyInspector->LoginOption = forms.DeviceLoginDialog->ShowObjInspChk;
  main_form.ViewSettings().RestoreWindowPlace(kInspectorPlace, *PropertyInspector);
  forms.ScrTaManForm = new TScrTaManForm(&main_form);
  forms.OsciSetView = OsciSetView = new TOsciSetView(&main_form);
  forms.SetNameDlg = SetNameDlg = new TSetNameDlg(&main_form);
  forms.ZebAppForm = new TZebAppForm(&main_form, main_form.System().DeviceManager());
  // The curve service shows it for new, joined and edited curves.
  WizardForm = new TWizardForm(&main_form);
  // The curve list shows its curves in it.
  CurveViewForm = new TCurveViewForm(&main_form);
}

}  // namespace tav
