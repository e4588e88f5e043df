/*
 * Answers each dialog at once without opening a window, writing a line to stderr so that the run's
 * output shows what was asked and how it was answered.
 */
#include "ui/dialogs/headless_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "runtime/msg_dlg_types.h"
#include "ui/controls/button.h"
#include "ui/code_page.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/form.h"

namespace tav {

namespace {
constexpr char kNotShown[] = " cannot be shown without windows";

void Print(std::string text) {
  // Message texts break lines at a lone CR, which on a terminal would overwrite the line instead
  // of starting a new one.
  std::replace(text.begin(), text.end(), '\r', '\n');
  std::fprintf(stderr, "%s\n", Cp1252ToUtf8(text).c_str());
}
}  // namespace

int THeadlessDialogs::MessageBox(const TMessageBox& box) {
  Print(box.Caption + ": " + box.Text + " [" + ButtonCaption(box.DefaultButton) + "]");
  return ModalResultOf(box.DefaultButton);
}

bool THeadlessDialogs::FileDialog(TFileDialog& dialog) {
  Print(NotShownText(dialog));
  return false;
}

bool THeadlessDialogs::PrintDialog(TPrintDialog& /*dialog*/) {
  Print(kPrintDialogNotShown);
  return false;
}

bool THeadlessDialogs::ColorDialog(TColorDialog& /*dialog*/) {
  Print(std::string("Color dialog") + kNotShown);
  return false;
}

int THeadlessDialogs::ShowModal(TForm& form) {
  const TButton* button = form.DefaultButton();
  // The form is not opened: its default button's result is the answer, or mrCancel when there is
  // no such button or it carries mrNone.
  const int result = button && button->ModalResult != mrNone ? button->ModalResult : mrCancel;
  Print(form.Caption() + ": answered " + std::to_string(result));
  return result;
}

}  // namespace tav
