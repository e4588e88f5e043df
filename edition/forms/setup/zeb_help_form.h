#pragma once

#include <string>

#include "ui/controls/memo.h"
#include "ui/form.h"

namespace tav {

class TSLArray;

// A read-only page of help text, which the IO setup dialogs show beside themselves. The text
// never holds a caret: entering it hands the focus to the form.
class TZebHelpForm : public TForm {
 public:
  explicit TZebHelpForm(TComponent* owner);

  // Closes the window, shows the title and, after one empty line, a line for each text of lines,
  // with the caret at the start, and shows the window again without modality.
  void ShowPage(const std::string& title, const TSLArray& lines);

  TMemo* Memo1;
};

}  // namespace tav
