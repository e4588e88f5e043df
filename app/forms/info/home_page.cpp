#include "app/forms/info/home_page.h"

#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

void OpenHomePage(const std::string& address) {
  if (!address.starts_with("http://") && !address.starts_with("https://")) {
    ShowMessage("The home page is no web address: \"" + address + "\"");
    return;
  }
  RequireApplication().Desktop().OpenWithShell(address);
}

}  // namespace tav
