/*
 * Adds the trigger input group to the common IO dialog; the constructor builds the debounce row,
 * which SetupShared, called first in Setup, then fills.
 */
#include "edition/forms/setup/zeb_io_setup_mp_form.h"

namespace tav {

TZebIOSetupMPForm::TZebIOSetupMPForm(TComponent* owner) : TZebIOSetupForm(owner) {
  SetName("ZebIOSetupMPForm");
  SetClientSize(472, 192);
  CmdInputGrBox = new TGroupBox(this);
  CmdInputGrBox->SetCaption("Command Trigger Inputs");
  CmdInputGrBox->SetBounds(8, 96, CtrlInputGrBox->Width(), 56);
  CmdInputGrBox->SetParent(this);
  NewTimeRow(*CmdInputGrBox, 22, DebounceTimeLbl, DebounceTimeEdt, DebounceTimeUnitLbl,
             "Debouncing Time:", debounce_time_, kMaxDebounceSeconds, "DebounceTime");
  PlaceButtons(160);
}

void TZebIOSetupMPForm::Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts) {
  SetupShared(service, units, texts);
  CmdInputGrBox->SetCaption(Text("CmdInputs"));
  // Comes last, so that filling the controls does not count as a change by the user.
  ClearModified();
}

void TZebIOSetupMPForm::ApplyNewSetting() {
  ApplyShared();
  CloseWith(mrOk);
}

}  // namespace tav
