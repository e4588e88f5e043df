// Renders a form through the Qt back end to a PNG file, on the offscreen platform.
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/forms/conf_wizard.h"
#include "app/forms/info/about_box_form.h"
#include "app/forms/info/version_info_form.h"
#include "comm/can/can_driver.h"
#include "comm/can/can_frame_layout.h"
#include "comm/can/can_manager.h"
#include "comm/can/can_report_texts.h"
#include "comm/forms/can_manager_view_form.h"
#include "device/forms/connection_lost_dlg.h"
#include "device/forms/log_window.h"
#include "device/language/vendor_data.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/forms/debug_window.h"
#include "runtime/forms/filter_dialog.h"
#include "runtime/forms/filter_editor.h"
#include "runtime/forms/program_viewer.h"
#include "runtime/objects/object_registry_manager.h"
#include "script/composites/sl_block.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "scripting/forms/scr_log_form.h"
#include "scripting/forms/script_form.h"
#include "tests/form_png/script_debug_samples.h"
#include "tests/form_png/tree_window_login.h"
#include "tests/support/build_paths.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

// What the forms show: a debug log with a few lines, the registry of a started program, the
// vendor's texts and the firmware script of the tests' program folder.
struct TSampleData {
  TSampleData() {
    manager.SetDebugMode(true);
    for (const char* name : {"DebugManager", "StorageManager"})
      registry.RegisterObject(&manager, name, name, 1, 0);
    registry.RegisterObject(&manager, "MainScheduler", "KxScheduler", 1, 0);
    registry.RegisterObject(&manager, "VeskInterfaceFactory", "VeskInterfaceFactory", 1, 0);
  }
  ~TSampleData() {
    script = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }
  // The vendor data of a program of the first company, with two contacts.
  TVendorData& Vendor() {
    CreateStorageManager();  // reads the script text
    vendor.Registry().Root().AssignObject(
        StorageManager
            ->StringToObject(
                "[D /CompanyInfos [D /HomePage 'https://www.tavrio.example' /CompanyID 1 "
                "/Contacts [A [A 'Tavrio Support' 'Main Street 1, 4000 Linz' "
                "'support@@tavrio.example'] [A 'Tavrio Sales' 'Main Street 1, 4000 Linz' "
                "'sales@@tavrio.example']]] /ProductInfos [D /ProgramName 'Revuzaviz' "
                "/ProgramVersion '2.5' /CopyrightText 'Copyright (c) Tavrio'] ]")
            .Get());
    return vendor;
  }
  // The "Init" block of the firmware script.
  TSLBlock& FirmwareInit() {
    CreateStorageManager();  // reads the file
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
    for (TCanStartStep step : {ssBoardInitialization, ssResetBoard, ssResetChip,
                               ssChipInitialization, ssSetOutputControl}) {
      can_driver.Report(CanStepText(step, 0));
    }
    can_driver.Report(CanAcceptanceText(CanReceiverCode(255), kCanReceiverMask));
    can_driver.Report(CanStepText(ssEnableFifo, 0));
    can_driver.Report(CanStepText(ssStartChip, 0));
    const uint8_t request[] = {0x01};
    can_driver.Report(CanSendText(CanTelegramIdent(255, 5, 0), request, 1, true));
  }
  TDebugManager manager;
  TObjectRegistryManager registry;
  TCANDriver can_driver;
  TCANManager can_manager;
  TVendorData vendor;
  std::unique_ptr<TVersionInfoForm> release;  // of the about box
  TRef<TSLObject> script;
};

std::string ReleaseInfoFile() {
  return ProgramPath(std::string(test::kTestProgramFolder) + "/ReleaseInfo.txt");
}

using TFormFactory = std::function<std::unique_ptr<TForm>(TSampleData&)>;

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
         form->OnShow = [editor = form.get(), show = form->OnShow](TComponent& sender) {
           show(sender);
           editor->FilterListView->SetSelected(editor->FilterListView->Item(1));
         };
         return form;
       }},
      {"FilterDialog", [](TSampleData&) { return std::make_unique<TFilterDialog>(nullptr); }},
      {"CanManagerViewForm",
       [](TSampleData& data) {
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
      {"ProgramViewer",
       [](TSampleData& data) { return std::make_unique<TProgramViewer>(nullptr, data.registry); }},
      {"AboutBoxForm",
       [](TSampleData& data) {
         data.release = std::make_unique<TVersionInfoForm>(nullptr, ReleaseInfoFile());
         return std::make_unique<TAboutBoxForm>(nullptr, data.Vendor(), *data.release);
       }},
      {"VersionInfoForm",
       [](TSampleData&) { return std::make_unique<TVersionInfoForm>(nullptr, ReleaseInfoFile()); }},
      {"ScrLogForm",
       [](TSampleData&) {
         auto form = std::make_unique<TScrLogForm>(nullptr);
         form->SetCaption("Firmware Update");
         for (const char* line : {"Device BOX7 on COM3", "Firmware file: Load.sct"})
           form->Memo->Lines().Add(line);
         form->Memo->SetVisible(false);
         form->RichMemo->SetVisible(true);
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
         form->AddGroup("Grp", "", "Connection", 8, 72, 314, 100);
         form->AddRadio("Dhcp", "Grp", "DHCP", true, 8, 22);
         form->AddRadio("Fixed", "Grp", "Fixed address", false, 8, 44);
         form->AddIP4AddressEdit("Ip", "Grp", 25, 121, 140, 40);
         form->AddCheck("Save", "Grp", "Save in drive", true, 8, 70);
         form->AddLabel("PortLbl", "", "Port:", 8, 184);
         form->AddCombo("Port", "", 80, 180);
         form->AddString("Port", "20000");
         form->SetIntVal("Port", 0);
         form->SetIntVal("Ip", 0xC0A80007);
         form->AddButton("OkBtn", "", "OK", 1, 166, 216);
         form->AddButton("CancelBtn", "", "Cancel", 2, 247, 216);
         return form;
       }},
      {"ScrTaManForm", [](TSampleData&) { return form_png::ScriptTaskManagerSample(); }},
      {"ScrView",
       [](TSampleData&) {
         CreateStorageManager();
         return form_png::ScriptDebuggerSample();
       }},
      {"ConfWizard",
       [](TSampleData& data) {
         auto form = std::make_unique<TConfWizard>(nullptr);
         form->Setup(data.FirmwareInit());
         form->InterfaceCbo->SetItemIndex(1);
         return form;
       }},
  };
  return forms;
}

// The window's client area under a title bar with its caption, framed, as a desktop shows it.
QImage Framed(QWidget& window) {
  constexpr int kTitle = 26;
  const QImage client = window.grab().toImage();
  QImage image(client.width() + 2, client.height() + kTitle + 1, QImage::Format_RGB32);
  image.fill(QColor(0x44, 0x4B, 0x57));
  QPainter painter(&image);
  painter.drawImage(1, kTitle, client);
  painter.setPen(Qt::white);
  QFont font = window.font();
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(10, 0, image.width() - 20, kTitle), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  return image;
}

bool Save(QWidget& window, const std::string& file) {
  const std::filesystem::path path(file);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  if (Framed(window).save(QString::fromStdString(file), "PNG")) return true;
  std::fprintf(stderr, "form_png: cannot write \"%s\"\n", file.c_str());
  return false;
}

int Render(const std::string& name, const std::string& file) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The device tree window after a login to the drive simulator, showing the device or one of
  // its parameter directories.
  using form_png::TTreeWindowShot;
  const std::map<std::string, TTreeWindowShot> shots = {
      {"TreeAppForm", {"service", "s2", TTreeWindowShot::shProject}},
      {"DeviceInfoForm", {"service", "s2", TTreeWindowShot::shDevice}},
      {"ParAppViewForm", {"DEVELOPER", "dev-secret", TTreeWindowShot::shDirectory, "Info"}},
      {"PropertyInspector", {"service", "s2", TTreeWindowShot::shInspector}}};
  if (const auto shot = shots.find(name); shot != shots.end()) {
    return form_png::RenderTreeWindowAfterLogin(
               shot->second, [&file](QWidget& window) { return Save(window, file); })
               ? 0
               : 1;
  }
  const auto form_factory = Forms().find(name);
  if (form_factory == Forms().end()) {
    std::fprintf(stderr, "form_png: no form named \"%s\"; known are:", name.c_str());
    for (const auto& [known, shot] : shots) std::fprintf(stderr, " %s", known.c_str());
    for (const auto& [known, factory] : Forms()) std::fprintf(stderr, " %s", known.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  TApplication application;
  TQtBackEnd back_end(application);
  TSampleData data;
  DebugManager = &data.manager;
  std::unique_ptr<TForm> form = form_factory->second(data);
  form->Show();
  for (int pass = 0; pass < 3; ++pass) {
    application.Post([] {});
    application.HandleMessage();
  }
  const bool saved = Save(*TQtBackEnd::Widget(*form), file);
  form.reset();
  DebugManager = nullptr;
  return saved ? 0 : 1;
}

}  // namespace
}  // namespace tav

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: form_png <form> <file.png>\n");
    return 2;
  }
  return tav::Render(argv[1], argv[2]);
}
