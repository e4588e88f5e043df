/*
 * Runs the print dialog through the provider and, once confirmed, selects the printer; an empty
 * file name is passed unless printing to a file.
 */
#include "ui/dialogs/print_dialog.h"

#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/printing/printer.h"

namespace tav {

bool TPrintDialog::Execute() {
  TApplication& application = RequireApplication();
  if (!application.Dialogs().PrintDialog(*this)) return false;
  application.Printer().Select(PrinterName, PrintToFile ? FileName : std::string());
  return true;
}

}  // namespace tav
