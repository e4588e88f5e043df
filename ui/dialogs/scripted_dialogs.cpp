/*
 * Plays back a queue of scripted answers in place of real dialogs. The Expect methods append to
 * the queue, and each dialog that comes goes through TakeNext, which compares it with the front
 * entry alone, so order matters. Mismatches collect in problems_, and Verify joins them with the
 * entries left over. Message boxes and file dialog folders are recorded before matching, so
 * unexpected ones are listed too.
 */
#include "ui/dialogs/scripted_dialogs.h"

#include <filesystem>

#include "runtime/text/format.h"
#include "runtime/msg_dlg_types.h"
#include "ui/dialogs/color_dialog.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/application.h"

namespace tav {

namespace {
// A name the user types without a folder is a file of the folder the dialog shows.
std::string ChosenIn(const TFileDialog& dialog, const std::string& name) {
  // A leading slash or backslash or a drive such as "C:" counts as a folder; "sub/a.txt" does not
  // and is joined to the start folder.
  const bool has_folder = name.starts_with('/') || name.starts_with('\\') ||
                          (name.size() >= 2 && name[1] == ':');
  const std::string folder = dialog.StartFolder();
  if (has_folder || folder.empty()) return name;
  return (std::filesystem::path(RequireApplication().FileSystemPath(folder)) / name).string();
}

const char* KindName(int kind) {
  // Indexed by TKind, so the order must follow that enum.
  static const char* const names[] = {"message box", "file dialog", "print dialog", "modal form",
                                      "colour dialog"};
  return names[kind];
}
}  // namespace

void TScriptedDialogs::ExpectMessage(const std::string& text_part, int answer,
                                     std::function<void()> act) {
  expected_.push_back({dkMessage, text_part, answer, nullptr, clBlack, std::move(act)});
}

void TScriptedDialogs::ExpectFileDialog(const std::string& file_name) {
  expected_.push_back({dkFile, file_name, 0, nullptr});
}

void TScriptedDialogs::ExpectPrintDialog(bool confirm, const std::string& file_name) {
  expected_.push_back({dkPrint, file_name, confirm ? mrOk : mrCancel, nullptr});
}

void TScriptedDialogs::ExpectColorDialog(std::optional<TColor> chosen) {
  // Without a colour the black is only a filler; the mrCancel answer keeps it from being used.
  expected_.push_back({dkColor, "", chosen ? mrOk : mrCancel, nullptr, chosen.value_or(clBlack)});
}

void TScriptedDialogs::ExpectModal(const std::string& form_name, std::function<void(TForm&)> act) {
  expected_.push_back({dkModal, form_name, 0, std::move(act)});
}

std::string TScriptedDialogs::Verify() const {
  std::string report;
  for (const std::string& problem : problems_) report += problem + "\n";
  for (const TExpected& expected : expected_) {
    report += Format("expected %s \"%s\" never came\n", KindName(expected.kind), expected.text);
  }
  return report;
}

bool TScriptedDialogs::TakeNext(TKind kind, const std::string& what,
                                const std::function<bool(const TExpected&)>& match,
                                TExpected& taken) {
  // On a mismatch the entry stays at the front, so a later dialog can still match it; otherwise
  // Verify reports both the stranger and the entry that never came.
  if (expected_.empty() || expected_.front().kind != kind || !match(expected_.front())) {
    problems_.push_back(Format("unexpected %s \"%s\"", KindName(kind), what));
    return false;
  }
  taken = std::move(expected_.front());
  expected_.pop_front();
  return true;
}

int TScriptedDialogs::MessageBox(const TMessageBox& box) {
  messages_.push_back(box.Text);
  message_captions_.push_back(box.Caption);
  message_defaults_.push_back(box.DefaultButton);
  TExpected taken;
  const bool expected = TakeNext(
      dkMessage, box.Text,
      [&box](const TExpected& next) { return box.Text.find(next.text) != std::string::npos; },
      taken);
  if (!expected) return mrCancel;
  // The entry has already left the queue, so dialogs that the action opens are matched against the
  // entries after it.
  if (taken.message_act) taken.message_act();
  return taken.answer;
}

bool TScriptedDialogs::FileDialog(TFileDialog& dialog) {
  file_dialog_folders_.push_back(dialog.StartFolder());
  TExpected taken;
  if (!TakeNext(
          dkFile, dialog.Title, [](const TExpected&) { return true; }, taken))
    return false;
  // An empty name is the scripted Cancel and leaves the dialog's file name untouched.
  if (taken.text.empty()) return false;
  dialog.SetFileName(ChosenIn(dialog, taken.text));
  return true;
}

bool TScriptedDialogs::PrintDialog(TPrintDialog& dialog) {
  TExpected taken;
  if (!TakeNext(
          dkPrint, "", [](const TExpected&) { return true; }, taken) ||
      taken.answer != mrOk) {
    return false;
  }
  // A file is chosen only in a dialog that offers one; the user can only cancel the other.
  if (!taken.text.empty() && !dialog.AllowPrintToFile) {
    // The entry is already used up here, so Verify reports this problem and not a missing dialog
    // as well.
    problems_.push_back(
        Format("print dialog without the choice of a file, to print to \"%s\"", taken.text));
    return false;
  }
  if (!taken.text.empty()) {
    dialog.PrintToFile = true;
    dialog.FileName = taken.text;
  }
  return true;
}

bool TScriptedDialogs::ColorDialog(TColorDialog& dialog) {
  TExpected taken;
  if (!TakeNext(
          dkColor, "", [](const TExpected&) { return true; }, taken) ||
      taken.answer != mrOk)
    return false;
  dialog.Color = taken.color;
  return true;
}

int TScriptedDialogs::ShowModal(TForm& form) {
  TExpected taken;
  if (!TakeNext(
          dkModal, form.Name(), [&form](const TExpected& next) { return next.text == form.Name(); },
          taken)) {
    return mrCancel;
  }
  // The script runs between BeginModal and EndModal, so the form is in its modal state while act
  // works on it.
  form.BeginModal();
  try {
    if (taken.act) taken.act(form);
  } catch (...) {
    // An exception from the script must still end the modal state before it travels on to the
    // test.
    form.SetModalResult(mrCancel);
    form.EndModal();
    throw;
  }
  if (!form.ModalEnded()) {
    // A script that leaves the form open is noted as a problem, and the form is then cancelled so
    // that the caller gets a result and the test can go on.
    problems_.push_back(Format("modal form \"%s\" was still open after its script", form.Name()));
    form.SetModalResult(mrCancel);
  }
  return form.EndModal();
}

}  // namespace tav
