/*
 * Hands web addresses, mail addresses and file paths to the desktop, each with a callback that
 * reports a missing program in a message. The two address functions check their text first and
 * return after a message if it fails. The two file functions pass the path on unchecked.
 */
#include "ui/dialogs/shell_links.h"

#include <algorithm>

#include "runtime/show_message.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

void OpenHomePage(const std::string& address) {
  if (!address.starts_with("http://") && !address.starts_with("https://")) {
    ShowMessage("The home page is no web address: \"" + address + "\"");
    return;
  }
  RequireApplication().Desktop().OpenWithShell(
      address, [address] { ShowMessage("No program to open \"" + address + "\" was found."); });
}

void OpenMailAddress(const std::string& address) {
  const bool unsafe = address.empty() || std::ranges::any_of(address, [](char c) {
    // Where char is signed, byte 0xC3 would be -61 and count as a control character; unsigned it
    // is 195 and passes.
    const auto code = static_cast<unsigned char>(c);
    return c == '?' || c == ' ' || code < 0x20 || code == 0x7F;
  });
  if (unsafe) {
    ShowMessage("The mail address cannot be opened: \"" + address + "\"");
    return;
  }
  RequireApplication().Desktop().OpenWithShell("MAILTO:" + address, [address] {
    ShowMessage("No program to write mail to \"" + address + "\" was found.");
  });
}

// Posted: a file may be written and shown from a task's step.
void ShowWrittenFile(const std::string& path) {
  RequireApplication().Desktop().OpenWithShell(path, [path] {
    PostShowMessage("The file \"" + path + "\" was written, but no program to show it was found.");
  });
}

void ShowDocument(const std::string& path) {
  RequireApplication().Desktop().OpenWithShell(
      path, [path] { PostShowMessage("No program to show \"" + path + "\" was found."); });
}

}  // namespace tav
