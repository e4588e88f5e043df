#pragma once

#include <string>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_button.h"
#include "ui/form.h"

namespace tav {

// "Language Selection": asks for the language of the program's texts, one radio button for
// each of the first four languages offered, the first chosen until the user picks another.
class TLanguageSelForm : public TForm {
 public:
  static constexpr int kButtons = 4;

  explicit TLanguageSelForm(TComponent* owner);

  TLabel* Label1;
  TRadioButton* LanguageRadio[kButtons];  // Language1Radio to Language4Radio
  TButton* OKBtn;

  // The languages offered, at least one; set before showing.
  std::vector<std::string> Languages;
  int ChosenIndex() const { return chosen_index_; }

 private:
  void FormShow(TComponent& sender);

  int chosen_index_ = 0;
};

}  // namespace tav
