/*
 * Runs a file dialog through the application's provider in a loop that ends when a name is
 * accepted or the provider returns false.
 */
#include "ui/dialogs/file_dialog.h"

#include <filesystem>
#include <system_error>

#include "ui/application.h"
#include "runtime/text/format.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

std::string TFileDialog::StartFolder() const {
  const TApplication& application = RequireApplication();
  std::error_code error;
  // With an error code the check does not throw; a folder that cannot be examined counts as
  // missing.
  if (!InitialDir.empty() &&
      std::filesystem::is_directory(application.FileSystemPath(InitialDir), error)) {
    return InitialDir;
  }
  return application.DataFolder();
}

bool TFileDialog::Execute() {
  for (;;) {
    if (!RequireApplication().Dialogs().FileDialog(*this)) return false;
    // The extension is added before the existence check, so the prompt concerns the final name:
    // with "txt", "log" becomes "log.txt", while "v1.2" already has one and stays.
    if (!DefaultExt.empty() && !std::filesystem::path(file_name_).has_extension()) {
      file_name_ += "." + DefaultExt;
    }
    std::error_code error;
    if (kind_ != fdSave || !OverwritePrompt || !std::filesystem::exists(file_name_, error) ||
        MessageDlg(Format("The file \"%s\" already exists. Do you want to replace it?",
                          std::filesystem::path(file_name_).filename().string()),
                   mtConfirmation, mbYes | mbNo) == mrYes) {
      return true;
    }
  }
}

std::string NotShownText(const TFileDialog& dialog) {
  const std::string title = dialog.Title.empty() ? "" : " \"" + dialog.Title + "\"";
  return Format("%s dialog%s cannot be shown without windows",
                dialog.DialogKind() == fdOpen ? "Open" : "Save", title);
}

}  // namespace tav
