#include "ui/dialogs/file_dialog.h"

#include <filesystem>

#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"

namespace tav {

bool TFileDialog::Execute() {
  if (!RequireApplication().Dialogs().FileDialog(*this)) return false;
  if (!DefaultExt.empty() && !std::filesystem::path(file_name_).has_extension()) {
    file_name_ += "." + DefaultExt;
  }
  return true;
}

}  // namespace tav
