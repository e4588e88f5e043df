#pragma once

#include <cstdint>
#include <string>

#include "edition/forms/setup/zeb_help_form.h"
#include "edition/forms/setup/zeb_setup_form.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"

namespace tav {

class TDeviceUnit;
class TSLDictionary;
class TUnitManager;
class TZebService;

// What the two IO dialogs share: the group of the control inputs in use, the help window beside
// the dialog, the debounce row and the exit check of a time. Closing the dialog closes its help.
class TZebIOSetupForm : public TZebSetupForm {
 public:
  explicit TZebIOSetupForm(TComponent* owner);

  TZebHelpForm* Help;  // owned
  TGroupBox* CtrlInputGrBox;
  TLabel* CtrlInputUsageLbl;
  TCheckBox* EnableChk;
  TCheckBox* HomeChk;
  TCheckBox* InvStopChk;
  TButton* CtrlInputUsageHelpBtn;
  TLabel* DebounceTimeLbl;
  TEdit* DebounceTimeEdt;
  TLabel* DebounceTimeUnitLbl;
  TButton* ApplyBtn;
  TButton* CancelBtn;

  void ShowHelp(const std::string& title_key, const std::string& lines_key);

 protected:
  // Keeps the references, takes the time unit and the debounce time and shows the shared part:
  // the captions of the control inputs, "Help", "OK", "Cancel", the ticks and the debounce time.
  void SetupShared(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  // Writes the debounce time and the three flags into the service.
  void ApplyShared();
  // A label, edit and unit label of a time in a row of the parent; leaving the edit checks it
  // (CheckTime) into value.
  void NewTimeRow(TWinControl& parent, int top, TLabel*& label, TEdit*& edit, TLabel*& unit,
                  const std::string& caption, int32_t& value, double max_seconds,
                  const std::string& key);
  static constexpr double kMaxDebounceSeconds = 0.5;

  // The exit check of a time edit: from 0 to max_seconds; key names the messages ("Min" key
  // "Msg", "Max" key "Msg1" and "Msg2").
  void CheckTime(TEdit& edit, int32_t& value, double max_seconds, const std::string& key);
  std::string TimeText(int32_t raw) const;
  // The buttons below the groups, at top.
  void PlaceButtons(int top);

  const TDeviceUnit* time_unit_ = nullptr;
  int32_t debounce_time_ = 0;
};

}  // namespace tav
