#pragma once

#include <functional>
#include <string>

#include "script/values/sl_object.h"
#include "ui/controls/edit.h"
#include "ui/form.h"

namespace tav {

class TSLDictionary;

// What the edition's setup dialogs share: they edit working copies of the table service's values,
// check each edit when it is left (a warning, and the edit gets its old text back), write the
// copies back only on OK, ask before Cancel discards changes, and open centred over their owner.
// Modified is set by every exit check and every choice of a radio button or list item, even
// without a change; ticking a check box does not set it. Closing by the title bar writes nothing.
class TZebSetupForm : public TForm {
 public:
  // cancel_key: the language key of the question that Cancel asks after a change.
  TZebSetupForm(TComponent* owner, std::string cancel_key);

  bool Modified() const { return modified_; }

  // Write the working copies into the service and close; close without writing.
  virtual void ApplyNewSetting() = 0;
  void ApplyOldSetting() { CloseWith(mrCancel); }
  void CancelBtnClick();

 protected:
  // The current language's texts, kept for the showing; a missing key raises the dictionary's
  // not-found error.
  void SetTexts(TSLDictionary& texts) { texts_ = &texts; }
  std::string Text(const std::string& key) const;
  void SetModified() { modified_ = true; }
  void ClearModified() { modified_ = false; }
  void CloseWith(int modal_result);

  // Leaving the edit runs check; Enter in it moves the focus to the form (which leaves it) and
  // is consumed.
  void BindEdit(TEdit& edit, std::function<void()> check);
  // A refused value: a warning box with message, then the edit gets kept_text back, the focus
  // and a selection.
  void Refuse(TEdit& edit, const std::string& message, const std::string& kept_text);

 private:
  std::string cancel_key_;
  TRef<TSLDictionary> texts_;
  bool modified_ = false;
};

}  // namespace tav
