/*
 * Builds a fixed set of hidden radio buttons and, at each show, reveals as many as there are
 * languages. A click records its button's index, which the caller reads through ChosenIndex after
 * the dialog closes.
 */
#include "app/forms/language_sel_form.h"

#include "runtime/text/format.h"

namespace tav {

TLanguageSelForm::TLanguageSelForm(TComponent* owner) : TForm(owner) {
  SetName("LanguageSelForm");
  SetCaption("Language Selection");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(260, 170);

  Label1 = new TLabel(this);
  Label1->SetCaption("Please select your preferred language:");
  Label1->SetBounds(12, 10, 236, 17);
  Label1->SetParent(this);
  for (int i = 0; i < kButtons; ++i) {
    TRadioButton* radio = LanguageRadio[i] = new TRadioButton(this);
    radio->SetName(Format("Language%dRadio", i + 1));
    radio->SetCaption(Format("Language %d", i + 1));
    radio->SetBounds(28, 34 + 24 * i, 200, 19);
    radio->SetVisible(false);
    radio->SetParent(this);
    radio->OnClick = [this, i](TComponent&) { chosen_index_ = i; };
  }
  OKBtn = new TButton(this);
  OKBtn->SetCaption("OK");
  OKBtn->SetBounds(92, 136, 75, 25);
  OKBtn->Default = true;
  OKBtn->ModalResult = mrOk;
  OKBtn->SetParent(this);

  OnShow = [this](TComponent& sender) { FormShow(sender); };
}

void TLanguageSelForm::FormShow(TComponent&) {
  for (int i = 0; i < kButtons; ++i) {
    // With two languages the first two buttons show and the others hide; languages past kButtons
    // are not offered.
    const bool offered = i < static_cast<int>(Languages.size());
    if (offered) LanguageRadio[i]->SetCaption(Languages[i]);
    LanguageRadio[i]->SetVisible(offered);
  }
  LanguageRadio[0]->SetChecked(true);
  // Set here as well, so that an index left from an earlier show is reset even if checking the
  // button raises no click.
  chosen_index_ = 0;
}

}  // namespace tav
