#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

class TParAppViewForm;
class TParameter;
class TParameterService;

// The parameter wizard: steps through a chain of related parameters, from a start parameter
// through the parameters its "WizardUPIDList" names and, depth first, those their lists name,
// showing each one's name, path, description and value while the parameter list follows it.
// "Apply" writes the value shown through the parameter list. GUI thread only.
class TParWizardForm : public TForm {
 public:
  // One visit of the chain: the parameter and its depth below the start parameter.
  struct TWizardParameter {
    TParameter* Parameter;
    int32_t Depth;
  };

  explicit TParWizardForm(TComponent* owner);

  // Before showing: the start parameter, its service, the user access mask and the parameter
  // list that follows the wizard and writes what it applies.
  void Init(TParameter& start, TParameterService& service, uint8_t access_mask,
            TParAppViewForm& list);

  const std::vector<TWizardParameter>& Visits() const { return visits_; }
  int32_t Current() const { return current_; }

  TPanel* Panel3;
  TLabel* Label1;
  TEdit* NameEdit;
  TLabel* Label2;
  TMemo* PathMemo;
  TLabel* Label3;
  TMemo* DescriptionMemo;
  TLabel* Label4;
  TEdit* ValueEdit;
  TComboBox* ValueComboBox;
  TLabel* UnitLabel;
  TButton* ApplyChanges;
  TPanel* Panel1;
  TButton* Backward;
  TButton* Forward;
  TButton* Button1;  // OK
  TActionList* ActionList1;
  TAction* BackwardAct;
  TAction* ForwardAct;

 private:
  void FormShow();
  void ExpandVisit();
  void Move(int32_t step);
  void ShowVisit(TParameter& parameter);
  void UpdateMoves();
  void ApplyChangesClick();

  TParameter* start_ = nullptr;
  TParameterService* service_ = nullptr;
  uint8_t access_mask_ = 0;
  TParAppViewForm* list_ = nullptr;
  std::vector<TWizardParameter> visits_;
  int32_t current_ = 0;
};

// The one parameter wizard; nullptr until the start-up creates it.
extern TParWizardForm* ParWizardForm;

}  // namespace tav
