// The edition's windows of the main form: its main window, which the settings' "Name" "Zeb"
// opens at start, and the device tree window as its service tool.
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "edition/forms/zeb_configurator_app_form.h"

namespace tav {

TZebConfiguratorAppForm& TMainForm::OpenZebWindow() {
  auto* window = new TZebConfiguratorAppForm(this);
  window->SetCaption(GetProductInfo("ProgramName") + " - " + GetProductInfo("ProgramVersion"));
  window->OnWindowClosed = [this](TZebConfiguratorAppForm& closed) {
    RemoveWindow(closed);
    zeb_window_ = nullptr;
  };
  window->OnLanguageMenu = [this](TMenuItem& anchor, bool attach) {
    LanguageMenuList->MenuListRequest(anchor, attach);
  };
  zeb_window_ = window;
  AddWindow(*window);
  if (!start_config_file_.empty()) {  // -TVK opens the edition's offline drive
    request_mode_ = "Zeb";
    state_ = stOpenDevice;
    main_signal_->SetSignal(true);
  }
  window->Show();
  return *window;
}

void TMainForm::ShowServiceTool() {
  if (!service_tool_) {
    service_tool_ = new TTreeAppForm(this, system_->DeviceManager());
    service_tool_->CreateModItem(system_->ModelManager());
    service_tool_->SetCaption(GetProductInfo("ProgramName") + " - " +
                              GetProductInfo("ProgramVersion") + " - Service Tool");
    // Closing it only hides it: the edition's window stays the program's main window.
    service_tool_->OnCloseCallback = [](TTreeAppForm&) {};
    service_tool_->LanguageListRequest = [this](TMenuItem& anchor, bool attach) {
      LanguageMenuList->MenuListRequest(anchor, attach);
    };
  }
  service_tool_->Show();
}

}  // namespace tav
