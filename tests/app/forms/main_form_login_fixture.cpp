/*
 * Runs the whole program inside a test, with scripted answers for its dialogs and an idle handler
 * in the user's place. The Expect methods only queue answers on run_.dialogs, so a test calls them
 * before Login, which starts the program and returns when it has ended. Inside that run the
 * handler waits until the main task, the devices and their imports have settled, then asks for the
 * next login or collects the outcome and closes the windows. The hooks such as request_login_ and
 * before_close_ must be set before Login too.
 */
#include "tests/app/forms/main_form_login_fixture.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <utility>

#include "app/forms/language_sel_form.h"
#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/config/mod_check_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "script/paths/program_path.h"
#include "tests/app/bounded_loop.h"
#include "tests/support/build_paths.h"
#include "ui/application.h"
#include "ui/dialogs/show_warn_form.h"

namespace tav::test {

namespace {

// A device loads its configuration file after its login has ended.
bool ImportRunning(const TDeviceManager& devices) {
  for (int32_t i = 0; i < devices.GetDeviceCount(); ++i) {
    const TDevice& device = devices.GetDeviceAtIndex(i);
    // HasService comes first, so a device without the service counts as idle. The cast is to a
    // reference and would throw on a service of another type.
    if (device.HasService("ModuleService") &&
        dynamic_cast<TModuleService&>(device.GetService("ModuleService")).Configuration().Mode() !=
            TConfigurationTransfer::cmIdle) {
      return true;
    }
  }
  return false;
}

// Walks depth first and adds a parent before its children: an item holding A (with child B) and C
// gives A, B, C. The starting item's own caption is left out.
void AddItems(const TModelItem& item, std::vector<std::string>& captions) {
  for (int i = 0; i < item.GetChildCount(); ++i) {
    captions.push_back(item.GetChild(i).Caption());
    AddItems(item.GetChild(i), captions);
  }
}

}  // namespace

MainFormLoginFixture::MainFormLoginFixture(const std::string& program_folder,
                                           TProgramRun::TBackEndFactory back_end)
    : run_(std::move(back_end), program_folder) {
  // Queued in the constructor, so it stands before the answers a test adds.
  run_.dialogs.ExpectModal("LanguageSelForm", [](TForm& form) {
    static_cast<TLanguageSelForm&>(form).OKBtn->Click();
  });
}

// Any text from Verify fails the test. Checking here covers each test of the fixture without a
// call of its own.
MainFormLoginFixture::~MainFormLoginFixture() { EXPECT_EQ(run_.dialogs.Verify(), ""); }

// The info text goes in as it stands, so the caller writes it in the file's syntax: "/Version 3"
// gives "[D /Info [D /Version 3 ] /Items [A] ]".
std::string MainFormLoginFixture::ConfigFile(const std::string& name, const std::string& info) {
  run_.data_home.WriteFile(name, "[D /Info [D " + info + " ] /Items [A] ]");
  return ProgramPath(run_.data_home.Path(name));
}

std::string MainFormLoginFixture::TestConfigFile(const std::string& name) {
  return ProgramPath(std::string(kTestDataFolder) + "/config/" + name);
}

void MainFormLoginFixture::ExpectDialog(const std::function<void(TDeviceLoginDialog&)>& fill) {
  // The answer runs later, during Login, so fill is captured by value; a reference could outlive
  // the caller's function object.
  run_.dialogs.ExpectModal("DeviceLoginDialog", [fill](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    fill(dialog);
    dialog.OKBtn->Click();
  });
}

void MainFormLoginFixture::ExpectOfflineDialog(const std::string& file, const std::string& id,
                                               const std::string& password) {
  // The copy capture keeps the three strings until the dialog appears, long after this call has
  // returned.
  ExpectDialog([=](TDeviceLoginDialog& dialog) {
    dialog.OfflineRadio->UserClick();
    dialog.OfflineEdit->UserEditText(file);
    dialog.UserEdt->UserEditText(id);
    dialog.PasswordEdt->UserEditText(password);
  });
}

void MainFormLoginFixture::ExpectImport(const std::string& message) {
  run_.dialogs.ExpectModal("ModCheckForm", [](TForm& form) {
    dynamic_cast<TModCheckForm&>(form).Button1->Click();
  });
  // The two endings exclude each other, so one answer is queued: the message when there is a text,
  // otherwise the result box.
  if (!message.empty()) {
    run_.dialogs.ExpectMessage(message, mrOk);
    return;
  }
  run_.dialogs.ExpectModal("ShowWarnForm", [](TForm& form) {
    dynamic_cast<TShowWarnForm&>(form).CloseBtn->Click();
  });
}

void MainFormLoginFixture::ExpectLoginWindow() {
  run_.dialogs.ExpectModal("LoginInfoForm", [](TForm& form) {
    auto& info = dynamic_cast<TLoginInfoForm&>(form);
    // Keeps the loop turning inside the modal answer, so that the login can go on while its window
    // is open.
    RunUntilBounded([&info] { return info.CloseBtn->Enabled(); });
    // The window may have closed by itself during the wait.
    if (info.Visible()) info.CloseBtn->Click();
  });
}

// The counter asked drives the handler. With logins = 2, the passes that find it at 0 and 1 ask
// for a login, the pass at 2 collects and closes, and from 3 on the handler does nothing. With
// logins = 0 the first settled pass collects at once.
TLoginOutcome MainFormLoginFixture::Login(int logins, const std::vector<std::string>& parameters,
                                          const std::function<void()>& ready) {
  TLoginOutcome outcome;
  int asked = 0;
  EXPECT_EQ(run_.Run(parameters,
                     [&] {
                       if (ready) ready();
                       RequireApplication().AddIdleHandler([&] {
                         // MainForm is tested for null before it is used. A visible login window
                         // means that a login is still under way.
                         if (!MainForm || !MainForm->IsReady() ||
                             ProgramForms.LoginInfoForm->Visible() || asked > logins) {
                           return true;
                         }
                         TDeviceManager& devices = MainForm->System().DeviceManager();
                         const TModelItem& root = devices.Model().Root();
                         // A device that failed is destroyed once its services have shut down.
                         if (devices.GetDeviceCount() != root.GetChildCount()) return true;
                         // Going on during an import would collect a half-loaded device and close
                         // its window too early.
                         if (ImportRunning(devices)) return true;
                         TForm* first = MainForm->WindowList().front().second;
                         auto* tree = dynamic_cast<TTreeAppForm*>(first);
                         auto* edition = dynamic_cast<TZebConfiguratorAppForm*>(first);
                         // Without either window there is no login action to run. As asked has not
                         // moved, the handler would report the same failure on each pass if the
                         // program were not terminated.
                         if (!tree && !edition) {
                           ADD_FAILURE() << "the first main window is " << first->Name();
                           RequireApplication().Terminate();
                           return true;
                         }
                         // The count moves before the login starts, so a pass made from a nested
                         // loop already sees the new value.
                         if (asked++ < logins) {
                           if (request_login_) {
                             request_login_();
                           } else {
                             (tree ? tree->LoginAct : edition->LoginAct)->Execute();
                           }
                           return true;
                         }
                         // A check that throws fails the test and still closes the windows.
                         try {
                           // These checks may run the loop themselves: asked is already above
                           // logins, so the handler does not start a second collection.
                           if (after_login_ && tree) after_login_(*tree);
                           if (after_edition_login_ && edition) after_edition_login_(*edition);
                         } catch (const std::exception& e) {
                           ADD_FAILURE() << "the check after the login threw: " << e.what();
                         }
                         // Collected after the checks, so the outcome shows the tree as they left
                         // it. The items of all devices share one list.
                         for (int i = 0; i < root.GetChildCount(); ++i) {
                           outcome.devices.push_back(root.GetChild(i).Caption());
                           AddItems(root.GetChild(i), outcome.items);
                         }
                         // The windows are still open here, so a test can read values from its
                         // devices.
                         if (before_close_) before_close_();
                         const TStrings& lines = ProgramForms.LoginInfoForm->Memo1->Lines();
                         for (int i = 0; i < lines.Count(); ++i) outcome.info.push_back(lines[i]);
                         // The edition closes its windows without asking.
                         if (!outcome.devices.empty() && !MainForm->IsZebEdition()) {
                           run_.dialogs.ExpectMessage(
                               "Are you sure you want to close this window?", mrYes);
                         }
                         // A copy, because closing a form takes it out of the main form's list
                         // during the loop.
                         const auto windows = MainForm->WindowList();
                         for (const auto& [caption, form] : windows) form->Close();
                         // A closing question that met another answer keeps its window, and
                         // the program would wait for it forever.
                         if (!MainForm->WindowList().empty()) {
                           ADD_FAILURE() << "a window stayed open:\n" << run_.dialogs.Verify();
                           RequireApplication().Terminate();
                         }
                         return true;
                       });
                     }),
            0);
  return outcome;
}

bool MainFormLoginFixture::RunUntilBounded(const std::function<bool()>& done) {
  if (RunLoopBounded(done)) return true;
  // A wait cut short because the program is terminating gives false without adding a failure; only
  // a wait that ran out of time is reported.
  if (!RequireApplication().Terminated()) {
    ADD_FAILURE() << "what the test waits for did not come within " << kLoopBound.count() << " s";
  }
  return false;
}

}  // namespace tav::test
