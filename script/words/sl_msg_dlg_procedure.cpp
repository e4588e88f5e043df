/*
 * Shows a message dialog described by three strings and pushes the letter of the button that
 * answered it. One table ties letters, buttons and modal results together and is searched in both
 * directions: by letter before the dialog, by result after it. An unknown letter or result raises
 * a script error, and nothing is pushed.
 */
#include "script/words/sl_msg_dlg_procedure.h"

#include "runtime/text/format.h"
#include "runtime/message_dlg_handler.h"
#include "script/interpreter/raise_script_error.h"
#include "script/interpreter/sl_operands.h"

namespace tav {

namespace {
// A button letter, its button and the modal result of an answer with it.
struct TButtonLetter {
  char letter;
  TMsgDlgBtn button;
  int modal_result;
};

// Searches return the first match, so each letter and each modal result may appear only once.
constexpr TButtonLetter kButtonLetters[] = {
    {'A', mbAbort, mrAbort}, {'C', mbCancel, mrCancel}, {'I', mbIgnore, mrIgnore},
    {'N', mbNo, mrNo},       {'O', mbOK, mrOk},         {'R', mbRetry, mrRetry},
    {'Y', mbYes, mrYes},
};

const TButtonLetter* ButtonOfLetter(char letter) {
  for (const TButtonLetter& button : kButtonLetters) {
    if (button.letter == letter) return &button;
  }
  return nullptr;
}

const TButtonLetter* ButtonOfResult(int modal_result) {
  for (const TButtonLetter& button : kButtonLetters) {
    if (button.modal_result == modal_result) return &button;
  }
  return nullptr;
}

// Leaves type untouched when it returns false.
bool TypeOfLetter(char letter, TMsgDlgType& type) {
  switch (letter) {
    case 'C': type = mtConfirmation; return true;
    case 'E': type = mtError; return true;
    case 'I': type = mtInformation; return true;
    case 'W': type = mtWarning; return true;
    default: return false;
  }
}
}  // namespace

void TSLMsgDlgProcedure::Execute(TSLContext& context) {
  // Upper-casing lets scripts write the letters in either case. The buttons are on top, then the
  // type, then the text.
  const std::string button_letters = UpperCase(PopString(context));
  const std::string type_text = UpperCase(PopString(context));
  const std::string text = PopString(context);
  TMsgDlgButtons buttons = 0;
  TMsgDlgBtn default_button = mbOK;
  for (const char letter : button_letters) {
    const TButtonLetter* button = ButtonOfLetter(letter);
    if (!button) {
      RaiseScriptError(context, "illegal button char");
      return;
    }
    // The set is still empty only at the first letter, so that letter names the default button: YN
    // defaults to Yes. Without letters the default stays mbOK.
    if (buttons == 0) default_button = button->button;
    buttons |= button->button;
  }
  TMsgDlgType type = mtCustom;
  // Only the first character counts, so "Error" works like "E". The empty test must come first, as
  // it guards the access to that character.
  if (type_text.empty() || !TypeOfLetter(type_text[0], type)) {
    RaiseScriptError(context, "illegal dialog type char");
    return;
  }
  const TButtonLetter* answer =
      ButtonOfResult(AskMessageDlg(text, type, buttons, default_button));
  if (!answer) {
    RaiseScriptError(context, "illegal msgdlg result");
    return;
  }
  PushString(context, std::string(1, answer->letter));
}

}  // namespace tav
