#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/dialog_provider.h"
#include "ui/graphics.h"

namespace tav {

// Dialogs whose answers a test scripts in advance, in the order the dialogs come. A dialog
// that is not the next one expected is answered with Cancel and noted as unexpected, so that
// Verify() fails the test.
class TScriptedDialogs : public TDialogProvider {
 public:
  // The next dialog is a message box whose text contains text_part; answers with the button
  // of the modal result, after act has done what happens while it shows.
  void ExpectMessage(const std::string& text_part, int answer, std::function<void()> act = {});
  // The next dialog is a file dialog; answers with the file name, or cancels it when empty. A
  // name without a folder is taken in the folder the dialog starts in, as a user types it.
  void ExpectFileDialog(const std::string& file_name);
  // The next dialog is a print dialog; confirmed with a file name, it prints to that file, which
  // only a dialog that offers printing to a file can.
  void ExpectPrintDialog(bool confirm, const std::string& file_name = "");
  // The next dialog is a colour dialog; answers with the colour, or cancels it without one.
  void ExpectColorDialog(std::optional<TColor> chosen);
  // The next dialog is the modal form of that name: shows it, lets act work on it as the user
  // would, and answers with the modal result act left (the close query asked as usual).
  void ExpectModal(const std::string& form_name, std::function<void(TForm&)> act);

  // "" when every expected dialog came and nothing else did; else what went wrong.
  std::string Verify() const;
  // The texts of every message box shown, expected or not.
  const std::vector<std::string>& Messages() const { return messages_; }
  // Their titles, in the same order.
  const std::vector<std::string>& MessageCaptions() const { return message_captions_; }
  // Their default buttons, which a run without windows would take, in the same order.
  const std::vector<TMsgDlgBtn>& MessageDefaults() const { return message_defaults_; }
  // The folder each file dialog opened (TFileDialog::StartFolder), expected or not.
  const std::vector<std::string>& FileDialogFolders() const { return file_dialog_folders_; }

  int MessageBox(const TMessageBox& box) override;
  bool FileDialog(TFileDialog& dialog) override;
  bool PrintDialog(TPrintDialog& dialog) override;
  bool ColorDialog(TColorDialog& dialog) override;
  int ShowModal(TForm& form) override;

 private:
  enum TKind { dkMessage, dkFile, dkPrint, dkModal, dkColor };
  struct TExpected {
    TKind kind;
    std::string text;  // part of the message, the file name, the form's name, the printout's file
    int answer = 0;
    std::function<void(TForm&)> act;
    TColor color = clBlack;
    std::function<void()> message_act = nullptr;
  };
  // Takes the next expectation when it is of the kind and matches, else notes what came.
  bool TakeNext(TKind kind, const std::string& what,
                const std::function<bool(const TExpected&)>& match, TExpected& taken);

  std::deque<TExpected> expected_;
  std::vector<std::string> problems_;
  std::vector<std::string> messages_;
  std::vector<std::string> message_captions_;
  std::vector<TMsgDlgBtn> message_defaults_;
  std::vector<std::string> file_dialog_folders_;
};

}  // namespace tav
