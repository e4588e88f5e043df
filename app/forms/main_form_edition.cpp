// The edition's windows of the main form: its main window, which the settings' "Name" "Zeb"
// opens at start, and the device tree window as its service tool.
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"

namespace tav {

TZebConfiguratorAppForm& TMainForm::OpenZebWindow() {
  auto* window = new TZebConfiguratorAppForm(this);
  window->SetCaption(GetProductInfo("ProgramName") + " - " + GetProductInfo("ProgramVersion"));
  window->OnWindowClosed = [this](TZebConfiguratorAppForm& closed) { ZebWindowClosed(closed); };
  window->OnLanguageMenu = [this](TMenuItem& anchor, bool attach) {
    LanguageMenuList->MenuListRequest(anchor, attach);
  };
  AddWindow(*window);
  window->Show();
  // -TVK opens the edition's offline drive.
  if (!start_config_file_.empty()) request_mode_ = "Zeb";
  MainWindowOpened();
  zeb_window_ = window;
  return *window;
}

void TMainForm::ShowServiceTool() {
  if (!service_tool_) {
    service_tool_ = new TTreeAppForm(this, system_->DeviceManager());
    service_tool_->CreateModItem(system_->ModelManager());
    service_tool_->SetCaption(GetProductInfo("ProgramName") + " - " +
                              GetProductInfo("ProgramVersion") + " - Service Tool");
    AddWindow(*service_tool_);
    service_tool_->OnCloseCallback = [this](TTreeAppForm&) { ServiceToolClosed(); };
    HandMenuLists(*service_tool_);
    service_tool_->SetWindowState(wsNormal);
  }
  service_tool_->Show();
}

void TMainForm::ZebWindowClosed(TForm& window) {
  ServiceToolClosed();
  RemoveWindow(window);
  zeb_window_ = nullptr;
}

void TMainForm::ServiceToolClosed() {
  if (!service_tool_) return;
  RemoveWindow(*service_tool_);
  service_tool_ = nullptr;
}

}  // namespace tav
