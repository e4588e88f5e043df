/*
 * Fills windows of the program with sample content on an off-screen Qt display and hands each to a
 * caller's callback. ShowForm looks a name up and takes one of three routes: a device tree window
 * after a login, the edition's main window online, or a factory out of Forms. On the factory route
 * it builds the application, the Qt back end and a TSampleData, lets the factory fill the form,
 * shows it, handles a few messages and calls the callback. The forms work with references into
 * TSampleData and with global manager pointers, so the form has to go first, then the globals are
 * cleared, then the data dies.
 */
#include "tests/form_png/form_png.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/conf_wizard.h"
#include "app/forms/info/about_box_form.h"
#include "app/forms/info/version_info_form.h"
#include "app/forms/login/choose_port_form.h"
#include "app/forms/login/login_msg_form.h"
#include "app/forms/scan/adapter_form.h"
#include "app/forms/scan/can_login_form.h"
#include "app/forms/scan/eth_login_form.h"
#include "app/forms/scan/scan_form.h"
#include "comm/can/can_driver.h"
#include "comm/can/can_frame_layout.h"
#include "comm/can/can_manager.h"
#include "comm/can/can_report_texts.h"
#include "comm/forms/can_manager_view_form.h"
#include "comm/forms/comm_test_form.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/serial/comm_port_manager.h"
#include "device/config/imp_warn_form.h"
#include "device/config/mod_check_form.h"
#include "device/devices/device_manager.h"
#include "device/forms/connection_lost_dlg.h"
#include "device/forms/log_window.h"
#include "device/language/language_manager.h"
#include "device/language/vendor_data.h"
#include "edition/forms/zeb_about_form.h"
#include "edition/forms/setup/zeb_help_form.h"
#include "edition/manager/zeb_manager.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/forms/debug_window.h"
#include "runtime/forms/filter_dialog.h"
#include "runtime/forms/filter_editor.h"
#include "runtime/forms/program_viewer.h"
#include "runtime/objects/object_registry_manager.h"
#include "scope/forms/set_name_dlg.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_block.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/program_registry.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "scripting/forms/scr_log_form.h"
#include "scripting/forms/script_form.h"
#include "scripting/forms/unit_test_form.h"
#include "tests/form_png/layout_sample.h"
#include "tests/form_png/program_wait.h"
#include "tests/form_png/script_debug_samples.h"
#include "tests/form_png/tree_window_login.h"
#include "tests/form_png/zeb_window_online.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/build_paths.h"
#include "tools/motor_wizard/finish_chk_form.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tests/support/scoped_main_scheduler.h"
#include "tools/layout/context/pl_view_control.h"
#include "tools/loader/loader_dialog.h"
#include "tools/loader/loader_test_form.h"
#include "tools/search/search_next_form.h"
#include "ui/application.h"
#include "ui/dialogs/btn_right_dlg.h"
#include "ui/dialogs/input_dialog.h"
#include "ui/dialogs/min_max_editor.h"
#include "ui/dialogs/select_list_dlg.h"
#include "ui/dialogs/show_warn_form.h"
#include "ui/qt/qt_back_end.h"

namespace tav::form_png {
namespace {

// What the forms show: a debug log with a few lines, the registry of a started program, the
// vendor's texts and the firmware script of the tests' program folder.
struct TSampleData {
  // One TDebugManager is registered under all four names, since the registry's window needs
  // entries to list rather than four working objects.
  TSampleData() {
    manager.SetDebugMode(true);
    for (const char* name : {"DebugManager", "StorageManager"})
      registry.RegisterObject(&manager, name, name, 1, 0);
    registry.RegisterObject(&manager, "MainScheduler", "KxScheduler", 1, 0);
    registry.RegisterObject(&manager, "VeskInterfaceFactory", "VeskInterfaceFactory", 1, 0);
  }
  // The body runs before the members are destroyed, so the globals are cleared while their targets
  // still exist. ZebManager is reset just when it points to this object's zeb, which is so after
  // ZebTexts. The script reference goes before the storage manager it was read through. Deleting a
  // null StorageManager does nothing, so forms that never created one need no test here.
  ~TSampleData() {
    if (ZebManager == &zeb) ZebManager = nullptr;
    script = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }
  // The vendor data that the program ships.
  TVendorData& Vendor() {
    CreateStorageManager();  // reads the file
    // The path climbs two levels from the tests' data folder to reach the shipped archive. The
    // reference returned is to a member, so it holds as long as this object, which outlives the
    // form in ShowForm.
    vendor.Load(ProgramPath(std::string(test::kTestDataFolder) +
                            "/../../app/dist/Archives/Config.sla/VendorInfo.stx"));
    return vendor;
  }
  // The edition's data that the program ships, with the language texts of the tests' program
  // folder; gives the English texts.
  TSLDictionary& ZebTexts() {
    CreateStorageManager();  // reads the files
    // Two roots are in use: commands, vendor information and motor types come from the shipped
    // files, the language definitions from the tests' own program folder.
    const std::string shipped =
        ProgramPath(std::string(test::kShippedFilesFolder) + "/Archives/ObjectLoader.sla/");
    zeb.LoadCommands(shipped + "ZebCmdDef.stx");
    zeb.LoadLanguages(ProgramPath(std::string(test::kTestDataFolder) +
                                  "/program/Archives/ObjectLoader.sla/ZebLangDef.stx"));
    zeb.LoadVendorInfo(shipped + "ZebVendorInfo.stx");
    zeb.LoadMotorTypes(shipped + "ZebMotData.stx");
    // Code that reaches the edition's data through the global finds this object from here on; the
    // destructor takes the pointer back.
    ZebManager = &zeb;
    // The pointer is dereferenced untested, so the language file loaded above has to hold
    // "English".
    return *zeb.FindLanguage("English");
  }
  // The "Init" block of the firmware script.
  TSLBlock& FirmwareInit() {
    CreateStorageManager();  // reads the file
    // The root is kept in the member because the block returned is a part of it: holding the root
    // keeps the reference given to the caller usable until the destructor lets go of it.
    script = StorageManager
                 ->GetObjectForReading(ProgramPath(std::string(test::kTestProgramFolder) +
                                                   "/Firmware/CreateOffline.stx"))
                 ->GetData();
    return As<TSLBlock>(As<TSLDictionary>(script.Get()).GetObjWithName("Init"));
  }
  void WriteLog() {
    manager.WriteInfo("Program started");
    manager.Output(1, 0x0110, "COM1: 0A 05 00 10 ");
    manager.WriteWarning("No drive answers on COM2");
    manager.WriteError("Vesk error: 178");
  }
  // The CAN port's start and one telegram, as its window shows them.
  void WriteCanReport() {
    // These five steps come before the acceptance line and the last two after it, which is why
    // those two are reported one by one below and not in the loop. Each step is reported with the
    // code 0.
    for (TCanStartStep step : {ssBoardInitialization, ssResetBoard, ssResetChip,
                               ssChipInitialization, ssSetOutputControl}) {
      can_driver.Report(CanStepText(step, 0));
    }
    can_driver.Report(CanAcceptanceText(CanReceiverCode(255), kCanReceiverMask));
    can_driver.Report(CanStepText(ssEnableFifo, 0));
    can_driver.Report(CanStepText(ssStartChip, 0));
    // The length is passed apart from the array, so the 1 in the call has to follow the array if
    // bytes are added.
    const uint8_t request[] = {0x01};
    can_driver.Report(CanSendText(CanTelegramIdent(255, 5, 0), request, 1, true));
  }
  // Declared first and therefore destroyed last: the registry below is given its address four
  // times, and ShowForm points the global DebugManager at it.
  TDebugManager manager;
  TObjectRegistryManager registry;
  TCANDriver can_driver;
  TCANManager can_manager;
  TVendorData vendor;
  TZebManager zeb;
  std::unique_ptr<TVersionInfoForm> release;  // of the about box
  // Root of a parsed object whose parts a form reads: the firmware script for ConfWizard, the item
  // list for ModCheckForm. It stays null for the other forms.
  TRef<TSLObject> script;
  TRef<TPLDocument> layout_document;
  sim::PseudoTerminal terminal;  // the other side of the serial terminal's "COM3"
  // Declared after the terminal and so destroyed before it, while the other side of an opened
  // "COM3" is still there.
  TCommPortManager ports;
  // The device manager gets a reference to this. Members die in reverse order, so devices goes
  // first, then the scheduler, then these settings; moving the declarations would change that.
  TProgramRegistry settings;
  std::unique_ptr<test::ScopedMainScheduler> scheduler;  // for the devices' tasks
  std::unique_ptr<TDeviceManager> devices;               // of the loader test form
};

// The scans' windows as a scan of simulated drives leaves them: the CAN drives at nodes 5, 12
// and 100 and one of an unknown protocol version; the Ethernet drives at 127.0.0.9 (free),
// .10 (used by another instance) and .11 (open here).
std::unique_ptr<TForm> ScanWindow() {
  auto form = std::make_unique<TScanForm>(nullptr);
  for (const char* line : {"Scanning for connected devices! Please wait!", "",
                           "Device with ID: 5 found!", "Device with ID: 12 found!",
                           "Device with ID: 100 found!",
                           "Device with ID: 9: unknown protocol version!"}) {
    form->AddLine(line);
  }
  return form;
}

std::unique_ptr<TForm> CANLoginWindow() {
  auto form = std::make_unique<TCANLoginForm>(nullptr);
  // The first element spells out std::pair and thereby fixes the type of the whole list; the two
  // plain brace lists after it are converted to that type. Without it the compiler could not
  // deduce what to loop over.
  for (const auto& [node, name] : {std::pair{"5", "X-Axis"}, {"100", "Spindle"}, {"12", "Z-Axis"}}) {
    TCANLoginLine& line = form->AddLine();
    line.MACIDLbl->SetCaption(node);
    line.DeviceNameLbl->SetCaption(name);
  }
  // One row is ticked and given a password while the others stay as they were added, so the
  // picture shows a chosen drive beside drives that are not chosen.
  form->GetLine(1).LoginChk->SetChecked(true);
  form->GetLine(1).PasswordEdt->SetText("secret");
  return form;
}

std::unique_ptr<TForm> AdapterWindow() {
  auto form = std::make_unique<TAdapterForm>(nullptr);
  // The form's query for adapters is replaced by a fixed list, so the picture does not depend on
  // the network of the machine it is made on. Addresses and masks are 32-bit numbers with the
  // first part in the highest byte: the 0x7F of 0x7F000001 is the 127 that opens the loopback
  // address. The replacement has to be in place before Prepare.
  form->GetAdapters = [](std::string&, std::vector<TAdapterInfo>& list) {
    list = {{"lo", 0x7F000001, 0xFF000000}, {"eth0", 0xC0A8010A, 0xFFFFFF00}};
  };
  form->Prepare();
  return form;
}

std::unique_ptr<TForm> ETHLoginWindow() {
  auto form = std::make_unique<TETHLoginForm>(nullptr);
  // The colour doubles as the row's state: it is painted on the check box and also decides below
  // whether the box can be used.
  const struct {
    const char* ip;
    const char* mac;
    const char* group;
    const char* name;
    TColor color;
  } rows[] = {{"127.0.0.9", "01:02:03:04:05:06", "0", "Axis 9", TETHLoginForm::kFreeColor},
              {"127.0.0.10", "", "7", "Axis 10", TETHLoginForm::kBusyColor},
              {"127.0.0.11", "01:02:03:04:05:0B", "0", "Axis 11", TETHLoginForm::kOpenHereColor}};
  for (const auto& row : rows) {
    TETHLoginLine& line = form->AddLine();
    line.IPLbl->SetCaption(row.ip);
    line.MACIDLbl->SetCaption(row.mac);
    line.GroupLbl->SetCaption(row.group);
    line.DeviceNameLbl->SetCaption(row.name);
    line.LoginChk->SetColor(row.color);
    // Only a free drive can be ticked: of the three rows the first stays enabled, while the busy
    // one and the one open here are disabled.
    line.LoginChk->SetEnabled(row.color == TETHLoginForm::kFreeColor);
  }
  form->Button1->Click();  // the colours' meanings below the rows
  return form;
}

// The import log after an import into a drive whose tree differs from the file's.
std::unique_ptr<TForm> ImportLogWindow() {
  auto form = std::make_unique<TImpWarnForm>(nullptr);
  const struct {
    TImportWarningKind kind;
    const char* path;
    int32_t upid;
    const char* message;
  } warnings[] = {
      {iwWarning, "Motor\\Pole pitch", 0x0A2C,
       "Parameter does not exist in the destination system!"},
      {iwInfo, "Motor\\Max speed", 0x04D2, "Maximal value has changed!"},
      {iwChange, "Motor\\Max speed", 0x04D2,
       "Parameter value too big! It has been set to the maximal value!"},
      {iwInfo, "Axis\\Position", 0x1388, "Unit changed!"},
      {iwChange, "Axis\\Label", 0x138C, "String size too big! The string has been truncated!"},
      {iwInfo, "Info\\Serial number", 0x03F2,
       "The parameter is read only in the destination system!"}};
  for (const auto& warning : warnings) {
    form->AddWarning(warning.kind, warning.path, warning.upid, warning.message);
  }
  // Called once after the loop, when all the warnings have been added. Two of them share the path
  // and number of "Max speed", so the log also shows one parameter with two entries.
  form->ShowWarnings();
  return form;
}

// Shared by the about box and the version window, so both show the same release text.
std::string ReleaseInfoFile() {
  return ProgramPath(std::string(test::kTestProgramFolder) + "/ReleaseInfo.txt");
}

using TFormFactory = std::function<std::unique_ptr<TForm>(TSampleData&)>;

// The table is built on the first call and kept. A factory runs when ShowForm asks for it, returns
// the form not yet shown, and may return null if its content did not arrive. Whatever the form
// refers to has to live in TSampleData, because the factory's own locals are gone before the form
// is shown.
const std::map<std::string, TFormFactory>& Forms() {
  static const std::map<std::string, TFormFactory> forms = {
      {"DebugWindow",
       [](TSampleData& data) {
         auto form = std::make_unique<TDebugWindow>(nullptr, data.manager);
         data.WriteLog();
         return form;
       }},
      {"FilterEditor",
       [](TSampleData& data) {
         auto form = std::make_unique<TFilterEditor>(nullptr, data.manager.Filters());
         // ShowForm shows the form after the factory has returned, so a selection made directly
         // here would come before the form's own OnShow handler. The wrapper keeps the old
         // handler, runs it first and selects afterwards. Capturing the bare pointer is enough, as
         // the form itself holds the handler.
         form->OnShow = [editor = form.get(), show = form->OnShow](TComponent& sender) {
           show(sender);
           editor->FilterListView->SetSelected(editor->FilterListView->Item(1));
         };
         return form;
       }},
      {"FilterDialog", [](TSampleData&) { return std::make_unique<TFilterDialog>(nullptr); }},
      {"CanManagerViewForm",
       [](TSampleData& data) {
         // The driver is attached before the form is built on the manager, and the report is
         // written last, so that it arrives with the form already in place.
         data.can_manager.SetDriver(&data.can_driver);
         auto form = std::make_unique<TCanManagerViewForm>(nullptr, data.can_manager);
         data.WriteCanReport();
         return form;
       }},
      {"LogWindow",
       [](TSampleData&) {
         auto form = std::make_unique<TLogWindow>(nullptr);
         form->SetCaption("Save Configuration");
         for (const char* line : {"Parameters saved", "Variables saved", "Curves saved"})
           form->OutMemo->Lines().Add(line);
         return form;
       }},
      {"ConnectionLostDlg",
       [](TSampleData&) {
         auto form = std::make_unique<TConnectionLostDlg>(nullptr);
         form->MsgLabel->SetCaption(
             "COM1: Device has changed! Please reconnect the original device.");
         return form;
       }},
      {"LoaderDialog",
       [](TSampleData&) {
         // As a firmware download leaves it.
         auto form = std::make_unique<TLoaderDialog>(nullptr);
         form->SetCaption("Load Hex-File");
         form->SetActionText("Line Nr. 514");
         form->SetProgress(100);
         form->AddLogLine("file successfully loaded.");
         form->SetButtonCaption("Close");
         return form;
       }},
      {"LoaderTestForm",
       [](TSampleData& data) {
         // Connected to "BOX1" with the firmware file chosen, as before its Load.
         data.scheduler = std::make_unique<test::ScopedMainScheduler>();
         // Built after the scheduler that its tasks need. Both are kept in the sample data, since
         // the form works with a reference to the device manager and has to be destroyed before
         // it.
         data.devices = std::make_unique<TDeviceManager>(data.settings);
         auto form = std::make_unique<TLoaderTestForm>(nullptr, *data.devices);
         form->Edit1->SetText("BOX1");
         // No device is contacted: the state after a connection is set by hand, with connecting
         // switched off and loading switched on.
         form->BtConnect->SetEnabled(false);
         form->BtLoad->SetEnabled(true);
         form->EdFileName->SetText("/home/service/firmware/sim_fw_2.h86");
         return form;
       }},
      {"ProgramViewer",
       [](TSampleData& data) { return std::make_unique<TProgramViewer>(nullptr, data.registry); }},
      {"AboutBoxForm",
       [](TSampleData& data) {
         // The about box takes this form by reference, so it is stored in the sample data and
         // outlives the box.
         data.release = std::make_unique<TVersionInfoForm>(nullptr, ReleaseInfoFile());
         return std::make_unique<TAboutBoxForm>(nullptr, data.Vendor(), *data.release);
       }},
      {"ZebAboutForm",
       [](TSampleData& data) {
         auto form = std::make_unique<TZebAboutForm>(nullptr);
         form->UpdateLanguage(data.ZebTexts());
         return form;
       }},
      {"ZebHelpForm",
       [](TSampleData& data) {
         auto form = std::make_unique<TZebHelpForm>(nullptr);
         const TSLDictionary& texts = data.ZebTexts();
         form->ShowPage(texts.GetString("CmdSelectionHelpTitle"),
                        As<TSLArray>(texts.GetObjWithName("CmdSelectionHelpInfo")));
         // ShowForm calls Show on each form a factory returns; hiding it here lets this one start
         // from the same state as the others.
         form->Hide();
         return form;
       }},
      {"VersionInfoForm",
       [](TSampleData&) { return std::make_unique<TVersionInfoForm>(nullptr, ReleaseInfoFile()); }},
      {"ScrLogForm",
       [](TSampleData&) {
         auto form = std::make_unique<TScrLogForm>(nullptr);
         form->SetCaption("Firmware Update");
         for (const char* line : {"Device BOX7 on COM3", "Firmware file: Load.sct"})
           form->Memo->Lines().Add(line);
         // The form has two memos. The plain lines above went to the first, which is now hidden,
         // and the formatted lines below go to the second.
         form->Memo->SetVisible(false);
         form->RichMemo->SetVisible(true);
         // A local copy is changed step by step and set again before the text it is meant for. The
         // first line uses the font as it was, the second gets colour 255, the third 16711680. The
         // ending " ... done" keeps that last colour and adds bold, because the same copy is
         // carried on.
         TFont font = form->TextFont();
         form->RichMemo->Lines().Add("Erasing flash");
         font.Color = 255;
         form->SetTextFont(font);
         form->RichMemo->Lines().Add("Checksum error in block 3, retrying");
         font.Color = 16711680;
         form->SetTextFont(font);
         form->RichMemo->Lines().Add("Writing block 3");
         font.Style = fsBold;
         form->SetTextFont(font);
         form->AddToLine(" ... done");
         form->StatusBar->SetVisible(true);
         form->StatusBar->SetPanelText(0, "Writing flash");
         form->ProgressPanel->SetVisible(true);
         form->ActionLabel->SetCaption("Writing block 3 of 8");
         form->ProgressBar->SetPosition(40);
         return form;
       }},
      {"ScriptForm",
       [](TSampleData&) {
         auto form = std::make_unique<TScriptForm>(nullptr, "Network Settings", 330, 250);
         form->AddLabel("Title", "", "Drive address", 8, 8, 12, true);
         form->AddLabel("NameLbl", "", "Name:", 8, 44);
         form->AddEdit("NameEd", "", "BOX7", 80, 40);
         // The second argument names the parent, and an empty one stands for the form itself. The
         // group has to be added before the controls that name "Grp". Their positions count from
         // the group: the tops 22, 44 and 70 fit into its height of 100.
         form->AddGroup("Grp", "", "Connection", 8, 72, 314, 100);
         form->AddRadio("Dhcp", "Grp", "DHCP", true, 8, 22);
         form->AddRadio("Fixed", "Grp", "Fixed address", false, 8, 44);
         form->AddIP4AddressEdit("Ip", "Grp", 25, 121, 140, 40);
         form->AddCheck("Save", "Grp", "Save in drive", true, 8, 70);
         form->AddLabel("PortLbl", "", "Port:", 8, 184);
         form->AddCombo("Port", "", 80, 180);
         form->AddString("Port", "20000");
         // SetIntVal means different things by control: an index for the combo box, the whole
         // 32-bit address for the address field. The entry "20000" has to be added before index 0
         // can pick it.
         form->SetIntVal("Port", 0);
         form->SetIntVal("Ip", 0xC0A80007);
         form->AddButton("OkBtn", "", "OK", 1, 166, 216);
         form->AddButton("CancelBtn", "", "Cancel", 2, 247, 216);
         return form;
       }},
      {"ScrTaManForm", [](TSampleData&) { return form_png::ScriptTaskManagerSample(); }},
      {"ScrView",
       [](TSampleData&) {
         // Creates the global that the sample works with; the destructor of the sample data
         // deletes it after the form is gone.
         CreateStorageManager();
         return form_png::ScriptDebuggerSample();
       }},
      {"PLViewControl",
       [](TSampleData& data) {
         auto form = std::make_unique<TForm>(nullptr);
         form->SetCaption("Page layout");
         // The whole page, small enough for the screen.
         form->SetClientSize(520, 720);
         // No smart pointer holds the view: the form is passed as its owner. SetParent is a
         // separate step that places it inside the form.
         auto* view = new TPLViewControl(form.get());
         view->SetParent(form.get());
         view->SetBounds(0, 0, 520, 720);
         // The view is given a plain pointer, so the reference in the sample data is what keeps
         // the document for as long as the form is used.
         data.layout_document = form_png::SampleLayoutDocument();
         view->SetDocument(data.layout_document.Get());
         view->SetScale(1000, 24);
         // Comes last, once bounds, document and scale are all set, because the layout depends on
         // each of them.
         view->Layout();
         return form;
       }},
      {"ScanForm", [](TSampleData&) { return ScanWindow(); }},
      {"SetNameDlg",
       [](TSampleData&) {
         auto form = std::make_unique<TSetNameDlg>(nullptr);
         form->NameEdt->SetText("Scope");
         form->SetComment("The ramp on channel 1\r\nrecorded at divider 2");
         return form;
       }},
      {"CANLoginForm", [](TSampleData&) { return CANLoginWindow(); }},
      {"AdapterForm", [](TSampleData&) { return AdapterWindow(); }},
      {"ETHLoginForm", [](TSampleData&) { return ETHLoginWindow(); }},
      {"UnitTestForm", [](TSampleData&) { return std::make_unique<TUnitTestForm>(nullptr); }},
      {"CommTestForm",
       [](TSampleData& data) {
         // Maps "COM3" to the near end of the pseudo terminal. It has to happen before the click
         // on the open button, which would otherwise look for a real port.
         SetSerialDevicePath("COM3", data.terminal.SlavePath());
         auto form = std::make_unique<TCommTestForm>(nullptr, data.ports);
         form->PortNameCbo->SetItemIndex(2);
         form->ChecksumTypeCbo->SetItemIndex(3);
         form->StartValueCbo->SetItemIndex(2);
         form->OpenBtn->Click();
         form->Edit1->SetText("02 31 32 03");
         form->SendBtn->Click();
         // The answer is written from the far end after the request was sent, so it shows up below
         // it in the memo.
         data.terminal.Write(std::string("\x02\x06\x03", 3));
         // The bytes arrive in their own time, so the factory waits for them. A third line alone
         // is not enough: it must also have its full 13 characters, otherwise the picture could be
         // taken with part of the answer missing.
         const bool answered = Await(
             [&form] {
               return form->Memo1->Lines().Count() == 3 && form->Memo1->Lines()[2].size() == 13;
             },
             "the terminal's answer in the test tool");
         // Null tells ShowForm that the wait gave up; it then returns false without calling the
         // callback.
         return answered ? std::move(form) : nullptr;
       }},
      {"ImpWarnForm", [](TSampleData&) { return ImportLogWindow(); }},
      {"ModCheckForm",
       [](TSampleData& data) {
         auto form = std::make_unique<TModCheckForm>(nullptr);
         CreateStorageManager();  // reads the items
         // Five items of three types: two parameter groups, two curves and one variable section.
         // "Move 1" carries a Downloaded mark of 1 and "Move 2" has no data at all, so the list
         // gets both cases. The array is held in the sample data because InitImport is handed a
         // reference into it.
         data.script = StorageManager->StringToObject(
             "[A [D /Info [D /Type 'Parameters' /Name 'Motor']] [D /Info [D /Type 'Parameters' "
             "/Name 'Axis']] [D /Info [D /Type 'Curves' /Name 'Move 1'] /Data [D /Info [D "
             "/Downloaded #1]]] [D /Info [D /Type 'Curves' /Name 'Move 2']] [D /Info [D /Type "
             "'Variables' /Name 'User Defined']]]");
         form->InitImport(As<TSLArray>(data.script.Get()));
         return form;
       }},
      {"SelectListDlg",
       [](TSampleData&) {
         auto form = std::make_unique<TSelectListDlg>(nullptr);
         form->SetCaption("Save Parameter Class");
         for (const char* entry : {"Gains", "Motor", "Position Controller"})
           form->GetItems().Add(entry);
         form->ListBox->SetItemIndex(1);
         return form;
       }},
      {"FinishChkForm",
       [](TSampleData&) {
         auto form = std::make_unique<TFinishChkForm>(nullptr);
         // The language texts, and three rows as a finish on a linear motor lists them.
         TLanguageManager texts;
         texts.LoadFromFile(ProgramPath(std::string(test::kTestDataFolder) +
                                        "/program/LanguageDef/LanguageDef.csv"));
         // The global points to a local object, so it is set just for the call of Fill and cleared
         // before the factory returns. Left in place it would dangle as soon as the factory ends.
         LanguageManager = &texts;
         TMotWizManager manager("");
         form->Fill(manager);
         LanguageManager = nullptr;
         const std::vector<std::vector<std::string>> rows = {
             {"Slider direction", "0c22h", "Raw Data Value: 7", "Negative", "Motor\\Slider"},
             {"Zero position", "0c1dh", "0mm", "20mm", "Motor\\Stroke"},
             {"Actuator name", "0c23h", "LinA", "LinB", "Motor\\Names"}};
         for (const auto& texts_of_row : rows) {
           TListItem* row = form->ListView1->Add();
           row->SetCaption(texts_of_row[0]);
           // The first text of a row is its caption, so the sub-items start at index 1: "Zero
           // position" becomes the caption and "0c1dh", "0mm", "20mm" and "Motor\Stroke" fill the
           // four columns after it.
           for (size_t i = 1; i < texts_of_row.size(); ++i) row->AddSubItem(texts_of_row[i]);
           row->SetChecked(true);
         }
         // One row is unticked again, so both states of the check box are visible.
         form->ListView1->Item(1)->SetChecked(false);
         return form;
       }},
      {"LoginMsgForm",
       [](TSampleData&) {
         // A question of the login, its details shown, as the login windows ask it.
         auto form = std::make_unique<TLoginMsgForm>(nullptr);
         form->Label1->SetCaption(
             "The parameter tree of the drive differs from the one of the configuration file. "
             "Do you want to load the configuration anyway?");
         form->Label2->SetCaption("Drive: LMD-1, firmware 3.2 b7\rFile: LMD-1, firmware 3.1");
         form->Button4->Click();
         return form;
       }},
      {"ChoosePortForm",
       [](TSampleData& data) {
         CreateStorageManager();  // reads the settings
         // Loaded before the form is built, as the form is given these settings by reference and
         // Prepare runs on them.
         data.settings.Load(ProgramPath(std::string(test::kTestDataFolder) +
                                        "/program/Archives/Config.sla/Drive.ini"));
         auto form = std::make_unique<TChoosePortForm>(nullptr, data.settings);
         form->Prepare("Open Controller");
         return form;
       }},
      {"SearchNextForm",
       [](TSampleData&) {
         // The second of the parameters whose caption holds "speed".
         auto form = std::make_unique<TSearchNextForm>(nullptr);
         form->CaptionLabel->SetCaption("Max speed");
         form->PathEdit->SetText("Parameters\\Motor\\Limits\\Max speed");
         form->UpidLabel->SetCaption("04D2h");
         return form;
       }},
      {"ShowWarnForm",
       [](TSampleData&) {
         // As an import with warnings ends.
         auto form = std::make_unique<TShowWarnForm>(nullptr);
         form->MsgLabel->SetCaption(
             "The configuration has been imported with warnings! See the log file "
             "Import_2024_05_13.log for details.");
         form->ShowBtn->SetCaption("&Show Log File");
         return form;
       }},
      {"MinMaxEditor",
       [](TSampleData&) {
         auto form = std::make_unique<TMinMaxEditor>(nullptr);
         form->SetUnits("mm");
         form->SetValues(-120.5, 350, 12.25);
         return form;
       }},
      {"InputDialog",
       [](TSampleData&) {
         auto form = std::make_unique<TInputDialog>(nullptr);
         form->SetCaption("Create New Variable Section");
         form->EdInpStr->SetText("Homing");
         return form;
       }},
      {"BtnRightDlg",
       [](TSampleData&) {
         auto form = std::make_unique<TBtnRightDlg>(nullptr);
         form->Init(1, 1020, 0, "Input number of values", "How many points do you wish to add?");
         return form;
       }},
      {"ConfWizard",
       [](TSampleData& data) {
         auto form = std::make_unique<TConfWizard>(nullptr);
         // The block is part of the script held in the sample data, so it stays valid for the
         // whole life of the wizard.
         form->Setup(data.FirmwareInit());
         form->InterfaceCbo->SetItemIndex(1);
         return form;
       }},
  };
  return forms;
}

// The device tree window after a login to the drive simulator, showing the project, the device or
// one of its parameter directories, or the property inspector of that login: on the program's
// sample drive with the program folder it ships, but for the UPID browser and the parameter
// wizard on their test tree and the edition's windows on its drives.
const std::map<std::string, TTreeWindowShot>& TreeWindowShots() {
  const char* service_password = sim::SimulatedDrive::kServicePassword;
  // An entry gives the user, the password, what to show and, where that kind needs one, a name: a
  // directory path, a page of the scope settings, a section, a wizard or an edition dialog. The
  // key is the name of the picture and need not match a class: four keys share shScopeSettings and
  // differ just in the page. The map is built on the first call and reused.
  static const std::map<std::string, TTreeWindowShot> shots = {
      {"TreeAppForm", {"service", service_password, TTreeWindowShot::shProject}},
      {"DeviceInfoForm", {"service", service_password, TTreeWindowShot::shDevice}},
      {"ParAppViewForm",
       {"service", service_password, TTreeWindowShot::shDirectory, "Controllers\\Current loop"}},
      {"PropertyInspector", {"service", service_password, TTreeWindowShot::shInspector}},
      {"OsciGraphView", {"service", service_password, TTreeWindowShot::shOscilloscope}},
      {"OsciItemsViewForm", {"service", service_password, TTreeWindowShot::shSetups}},
      {"OsciSetView", {"service", service_password, TTreeWindowShot::shScopeSettings, "General"}},
      {"OsciSetViewTrigger",
       {"service", service_password, TTreeWindowShot::shScopeSettings, "Trigger"}},
      {"OsciSetViewDisplay",
       {"service", service_password, TTreeWindowShot::shScopeSettings, "Display"}},
      {"OsciSetViewAdvanced",
       {"service", service_password, TTreeWindowShot::shScopeSettings, "Advanced"}},
      {"VarDirViewForm", {"service", service_password, TTreeWindowShot::shVariables}},
      {"VarAppViewForm", {"service", service_password, TTreeWindowShot::shSection, "Motion"}},
      {"ErrViewForm", {"service", service_password, TTreeWindowShot::shErrors}},
      {"MsgViewForm", {"service", service_password, TTreeWindowShot::shMessages}},
      {"ControlPanelForm", {"user", sim::SimulatedDrive::kUserPassword,
                            TTreeWindowShot::shControlPanel}},
      {"CommandTableViewForm", {"service", service_password, TTreeWindowShot::shCommandTable}},
      {"TestWindow", {"service", service_password, TTreeWindowShot::shTestWindow}},
      {"UPIDBrowserForm", {"service", service_password, TTreeWindowShot::shBrowser}},
      {"ParWizardForm", {"user", sim::SimulatedDrive::kUserPassword, TTreeWindowShot::shWizard,
                         "Chain"}},
      {"SearchParForm", {"service", service_password, TTreeWindowShot::shSearch}},
      {"WizardForm", {"service", service_password, TTreeWindowShot::shCurveWizard}},
      {"MotorWizardDialog", {"service", service_password, TTreeWindowShot::shMotorWizard}},
      {"CurveListViewForm", {"service", service_password, TTreeWindowShot::shCurveList}},
      {"CurveViewForm", {"service", service_password, TTreeWindowShot::shCurveView}},
      {"CurveDataViewForm", {"service", service_password, TTreeWindowShot::shCurveData}},
      {"RawDataCheckForm", {"service", service_password, TTreeWindowShot::shRawData}},
      {"ZebIOSetupMTForm",
       {"service", service_password, TTreeWindowShot::shZebDialog, "ZebIOSetupMTForm"}},
      {"ZebIOSetupMPForm",
       {"service", service_password, TTreeWindowShot::shZebDialog, "ZebIOSetupMPForm"}},
      {"ZebRRSetupForm",
       {"service", service_password, TTreeWindowShot::shZebDialog, "ZebRRSetupForm"}},
      {"ZebActSetupMPMotorForm",
       {"service", service_password, TTreeWindowShot::shZebDialog, "ZebActSetupMPMotorForm"}},
      {"ZebActSetupMPModuleForm",
       {"service", service_password, TTreeWindowShot::shZebDialog, "ZebActSetupMPModuleForm"}},
      {"ZebAdvSetForm",
       {"service", service_password, TTreeWindowShot::shZebDialog, "ZebAdvSetForm"}},
      {"ZebTeachForm",
       {"service", service_password, TTreeWindowShot::shZebDialog, "ZebTeachForm"}},
      {"ZebAppForm", {"service", service_password, TTreeWindowShot::shZebTable}},
      {"CmdLineRows", {"service", service_password, TTreeWindowShot::shZebRows}},
      {"LanguageSelForm", {"service", service_password, TTreeWindowShot::shLanguageQuestion}},
      {"DeviceLoginDialog", {"service", service_password, TTreeWindowShot::shLoginDialog}},
      {"LoginInfoForm", {"service", service_password, TTreeWindowShot::shLoginProgress}}};
  return shots;
}

// The edition's main window, online on the edition drive, and on the position table drive.
constexpr char kZebWindow[] = "ZebConfiguratorAppForm";
// Takes the same route as the name above; ShowForm merely passes an extra true for it.
constexpr char kZebWindowOnTableDrive[] = "ZebConfiguratorAppFormTableDrive";

}  // namespace

// Describes one screen in a JSON file and tells Qt's offscreen platform to read it. An object has
// to exist before the application object is made, since Qt picks its platform at that point. The
// process id in the file name keeps programs running side by side apart; two objects within one
// process would share the file.
TOffscreenScreen::TOffscreenScreen(int font_scale, int width, int height)
    : config_(std::filesystem::temp_directory_path() /
              ("form_png_screen_" + std::to_string(getpid()) + ".json")) {
  // The scale is a percentage of 96 dpi in whole numbers: 100 gives 96, 125 gives 120 and 150
  // gives 144. Anything after the decimal point is dropped.
  const int dpi = 96 * font_scale / 100;
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before Qt can open it. Logical and base dpi are equal on purpose: Qt scales the whole
  // interface by their quotient, which stays 1, so the higher dpi enlarges the fonts and not the
  // pixel geometry.
  std::ofstream(config_) << "{\"screens\": [{\"name\": \"FormScreen\", \"x\": 0, \"y\": 0, "
                            "\"width\": "
                         << width << ", \"height\": " << height
                         << ", \"logicalDpi\": " << dpi << ", \"logicalBaseDpi\": " << dpi
                         << ", \"dpr\": 1}]}";
  // The final 1 replaces a value that is already set, so a platform chosen outside does not win
  // over this one.
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config_.string()).c_str(), 1);
}

TOffscreenScreen::~TOffscreenScreen() {
  // With an error code the call reports a failure instead of throwing, and an exception leaving a
  // destructor would end the program. A file that is already gone does no harm.
  std::error_code ignored;
  std::filesystem::remove(config_, ignored);
}

// Lists the names that ShowForm accepts: the tree window shots and the factories, each group in
// alphabetical order because the maps are sorted, then the two names of the edition's window. A
// new route in ShowForm needs its name added here too.
std::vector<std::string> FormNames() {
  std::vector<std::string> names;
  for (const auto& [name, shot] : TreeWindowShots()) names.push_back(name);
  for (const auto& [name, factory] : Forms()) names.push_back(name);
  names.push_back(kZebWindow);
  names.push_back(kZebWindowOnTableDrive);
  return names;
}

bool ShowForm(const std::string& name, int font_scale,
              const std::function<bool(QWidget& window)>& take) {
  // Made before any route is chosen and kept until the function returns, so whichever application
  // object is created below finds the screen set up.
  const TOffscreenScreen screen(font_scale);
  // This table is searched first, so a name that stood in both tables would give the tree window
  // and never reach its factory.
  if (const auto shot = TreeWindowShots().find(name); shot != TreeWindowShots().end()) {
    return RenderTreeWindowAfterLogin(shot->second, take);
  }
  if (name == kZebWindow) return RenderZebWindowOnline(take);
  if (name == kZebWindowOnTableDrive) return RenderZebWindowOnline(take, true);
  const auto form_factory = Forms().find(name);
  if (form_factory == Forms().end()) return false;
  // The order matters: the sample data is destroyed first, then the back end, then the
  // application, so the data's ports and tasks end while the application still exists.
  TApplication application;
  TQtBackEnd back_end(application);
  TSampleData data;
  // Set before the factory runs, because forms may log while they are being built. As it points
  // into a local object, each way out below has to clear it.
  DebugManager = &data.manager;
  std::unique_ptr<TForm> form = form_factory->second(data);
  if (!form) {  // a wait for it gave up
    DebugManager = nullptr;
    return false;
  }
  form->Show();
  // The empty call posted first gives HandleMessage something to handle in every pass. Several
  // passes also reach work that was posted while an earlier message was being handled, such as a
  // late layout or repaint.
  for (int pass = 0; pass < 3; ++pass) {
    application.Post([] {});
    application.HandleMessage();
  }
  const bool taken = take(*TQtBackEnd::Widget(*form));
  // Destroys the form now, while DebugManager still points to a live manager and the sample data
  // it refers to is intact. Leaving it to the end of the scope would run the form's destructor
  // after the global has been cleared.
  form.reset();
  DebugManager = nullptr;
  return taken;
}

}  // namespace tav::form_png
