#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "edition/forms/setup/zeb_setup_form.h"
#include "ui/controls/button.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"

namespace tav {

class TDeviceUnit;
class TSLDictionary;
class TUnitManager;
class TZebService;

// The three gains of the drive's position controller, kept in the header of the position table.
// Not modal: Apply (ApplyNewSetting) sends them to the drive at once and leaves the dialog open,
// Close only hides it. Working copies stay until the next Setup.
class TZebAdvSetForm : public TZebSetupForm {
 public:
  explicit TZebAdvSetForm(TComponent* owner);

  void Setup(TZebService& service, TUnitManager& units, TSLDictionary& texts);
  void UpdateCaptions();
  void UpdateUnits();
  void UpdateValues();
  // After the user switched the unit system; nothing before the first Setup.
  void UnitSystemChanged();
  // The gains into the table's header and the header to the drive.
  void ApplyNewSetting() override;

  TGroupBox* GroupBox1;
  TLabel* PGainLbl;
  TEdit* PGainEdt;
  TLabel* PGainUnitLbl;
  TLabel* DGainLbl;
  TEdit* DGainEdt;
  TLabel* DGainUnitLbl;
  TLabel* IGainLbl;
  TEdit* IGainEdt;
  TLabel* IGainUnitLbl;
  TButton* ApplyBtn;
  TButton* CloseBtn;

 private:
  // A gain's row: its controls, unit, working copy and limit in SI.
  struct TGain {
    TLabel* label;
    TEdit* edit;
    TLabel* unit_label;
    std::string key;  // of the label and, with "RangeMsg1" to "3", the messages
    int32_t unit_uuid;
    double max_si;
    const TDeviceUnit* unit = nullptr;
    int32_t value = 0;
  };
  TGain& NewGain(int index, const std::string& key, const char* caption, int32_t unit_uuid,
                 double max_si);
  void GainChanged(TGain& gain);
  std::string GainText(const TGain& gain, int64_t raw) const;

  std::array<TGain, 3> gains_{};  // P, D, I
  bool set_up_ = false;
};

}  // namespace tav
