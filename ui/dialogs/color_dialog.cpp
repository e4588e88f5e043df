/*
 * Hands the dialog to the application's provider, which writes Color itself.
 */
#include "ui/dialogs/color_dialog.h"

#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"

namespace tav {

bool TColorDialog::Execute() { return RequireApplication().Dialogs().ColorDialog(*this); }

}  // namespace tav
