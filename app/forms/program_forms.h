#pragma once

namespace tav {

class TAboutBoxForm;
class TAdapterForm;
class TBtnRightDlg;
class TCANLoginForm;
class TETHLoginForm;
class TCanManagerViewForm;
class TChoosePortForm;
class TCommTestForm;
class TConfWizard;
class TDebugWindow;
class TDeviceLoginDialog;
class TFilterDialog;
class TFinishChkForm;
class TFilterEditor;
class TInputDialog;
class TLanguageSelForm;
class TLoginInfoForm;
class TLoginMsgForm;
class TMainForm;
class TMinMaxEditor;
class TMotorWizardDialog;
class TProgramViewer;
class TRawDataCheckForm;
class TPropertyInspector;
class TScrTaManForm;
class TSearchNextForm;
class TLoaderDialog;
class TLoaderTestForm;
class TScanForm;
class TSearchParForm;
class TOsciSetView;
class TSetNameDlg;
class TTestWindow;
class TUnitTestForm;
class TVersionInfoForm;
class TZebAppForm;

// The forms the program makes hidden at start, after the main form and in a fixed order, each
// reached through its field here; the main form owns them.
struct TProgramForms {
  TMinMaxEditor* MinMaxEditor = nullptr;
  TTestWindow* TestWindow = nullptr;
  TLoaderTestForm* LoaderTestForm = nullptr;
  TInputDialog* InputDialog = nullptr;
  TUnitTestForm* UnitTestForm = nullptr;
  TCommTestForm* CommTestForm = nullptr;
  TFilterEditor* FilterEditor = nullptr;
  TFilterDialog* FilterDialog = nullptr;
  TProgramViewer* ProgramViewer = nullptr;
  TLoaderDialog* LoaderDialog = nullptr;
  TDebugWindow* DebugWindow = nullptr;
  TFinishChkForm* FinishChkForm = nullptr;
  TMotorWizardDialog* MotorWizardDialog = nullptr;
  TCanManagerViewForm* CanManagerViewForm = nullptr;
  TLanguageSelForm* LanguageSelForm = nullptr;
  TDeviceLoginDialog* DeviceLoginDialog = nullptr;
  TBtnRightDlg* BtnRightDlg = nullptr;
  TLoginInfoForm* LoginInfoForm = nullptr;
  TLoginMsgForm* LoginMsgForm = nullptr;
  TChoosePortForm* ChoosePortForm = nullptr;
  TScanForm* ScanForm = nullptr;
  TCANLoginForm* CANLoginForm = nullptr;
  TAdapterForm* AdapterForm = nullptr;
  TETHLoginForm* ETHLoginForm = nullptr;
  TRawDataCheckForm* RawDataCheckForm = nullptr;
  TSearchParForm* SearchParForm = nullptr;
  TSearchNextForm* SearchNextForm = nullptr;
  TConfWizard* ConfWizard = nullptr;
  TVersionInfoForm* VersionInfoForm = nullptr;
  TAboutBoxForm* AboutBoxForm = nullptr;
  TPropertyInspector* PropertyInspector = nullptr;
  TScrTaManForm* ScrTaManForm = nullptr;
  TOsciSetView* OsciSetView = nullptr;
  TSetNameDlg* SetNameDlg = nullptr;
  TZebAppForm* ZebAppForm = nullptr;
};

extern TProgramForms ProgramForms;

// The name under which the view settings keep the Object Inspector's place across runs.
inline constexpr const char* kInspectorPlace = "ObjectInspector";

// Makes the forms, the main form their owner; the Object Inspector where the user left it.
void CreateProgramForms(TMainForm& main_form);

}  // namespace tav
