#pragma once

#include <string>

#include "ui/component.h"

namespace tav {

// The print dialog as a part of a form: which printer, or a file, to print to.
class TPrintDialog : public TComponent {
 public:
  explicit TPrintDialog(TComponent* owner) : TComponent(owner) {}

  // Through the application's dialog provider; true when confirmed, and then the application's
  // printer prints where the dialog chose.
  bool Execute();

  bool AllowPrintToFile = false;  // the dialog offers printing to a file
  bool PrintToFile = false;
  std::string PrinterName;
  std::string FileName;  // when printing to a file
  int Copies = 1;
};

// What a run without windows says of the dialog.
inline constexpr char kPrintDialogNotShown[] = "Print dialog cannot be shown without windows";

}  // namespace tav
