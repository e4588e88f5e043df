#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "data/units/unit_system.h"

#include "script/values/sl_object.h"
#include "ui/controls/edit.h"
#include "ui/form.h"

namespace tav {

class TDeviceUnit;
class TSLDictionary;
class TUnitManager;
class TZebService;

// What the edition's setup dialogs share: they edit working copies of the table service's values,
// check each edit when it is left (a warning, and the edit gets its old text back), write the
// copies back only on OK, ask before Cancel discards changes, and open centred over their owner.
// Modified is set by an edit that stores another value than its copy held and by every choice of a
// radio button or list item; leaving an edit unchanged or ticking a check box does not set it, so
// that Cancel asks only when there is something to lose. Closing by the title bar writes nothing.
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
  // Keeps the three references of a showing.
  void Keep(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  TZebService& Service() const;
  // The unit system in which values are shown and typed.
  TUnitSystem System() const;
  std::string Text(const std::string& key) const;
  TSLDictionary& Texts() const;
  void SetModified() { modified_ = true; }
  void ClearModified() { modified_ = false; }
  // A checked value into its working copy; another value than the copy's marks the dialog changed.
  void Store(int32_t& copy, int64_t value);
  void CloseWith(int modal_result);

  // Leaving the edit runs check; Enter in it moves the focus to the form (which leaves it) and
  // is consumed.
  void BindEdit(TEdit& edit, std::function<void()> check);
  // A refused value: a warning box with message, then the edit gets kept_text back, the focus
  // and a selection.
  void Refuse(TEdit& edit, const std::string& message, const std::string& kept_text);
  // The edit's text as a raw value of the unit; a text that is no number shows the conversion's
  // error as Refuse does and gives nothing.
  std::optional<int64_t> ReadEdit(TEdit& edit, const TDeviceUnit& unit, TUnitSystem system,
                                  const std::string& kept_text);

  static void EnableControls(std::initializer_list<TControl*> controls, bool enabled);
  // The device unit of the service's drive by UUID; a drive without it raises.
  static const TDeviceUnit& DriveUnit(TZebService& service, int32_t uuid);

 private:
  static void Revert(TEdit& edit, const std::string& kept_text);

  std::string cancel_key_;
  TRef<TSLDictionary> texts_;
  TZebService* service_ = nullptr;
  TUnitManager* units_ = nullptr;
  bool modified_ = false;
};

}  // namespace tav
