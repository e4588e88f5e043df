#include "ui/dialogs/print_dialog.h"

#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"

namespace tav {

bool TPrintDialog::Execute() { return RequireApplication().Dialogs().PrintDialog(*this); }

}  // namespace tav
