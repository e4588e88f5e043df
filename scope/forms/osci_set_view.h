#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scope/forms/chan_set_view.h"
#include "scope/forms/trig_set_view.h"
#include "scope/settings/display_settings.h"
#include "scope/settings/general_settings.h"
#include "ui/controls/page_control.h"
#include "ui/dialogs/color_dialog.h"
#include "ui/form.h"

namespace tav {

class TBaseUnit;
class TDirItem;
class TDisplayUnit;
class TOsciService;
class TVariableService;

// "Oscilloscope Settings": the modal dialog in which the user edits a copy of one setup's
// settings and display settings. Every control writes into the copies as soon as it changes or
// is left; an edit left for "Cancel" is not checked. One instance, made at program start, is
// reused. GUI thread only.
class TOsciSetView : public TForm {
 public:
  static constexpr int32_t kChannels = 4;
  static constexpr int32_t kTriggers = 2;

  explicit TOsciSetView(TComponent* owner);
  ~TOsciSetView() override;

  TPageControl* PageControl;
  TTabSheet* GeneralTsh;
  TTabSheet* TriggerTsh;
  TTabSheet* DisplayTsh;
  TTabSheet* AdvancedTsh;
  TEdit* RecTimeEdt;
  TComboBox* RecTimeUnitCbo;
  TComboBox* AcqModeCbo;
  TComboBox* TrigCondCbo;
  TEdit* AxisXOffsetEdt;
  TEdit* AxisXScaleEdt;
  TComboBox* AxisXDisUnitCbo;
  TButton* SetAxisXColorBtn;
  TCheckBox* PretChk;
  TEdit* PretEdt;
  TCheckBox* DelChk;
  TEdit* DelEdt;
  TComboBox* DelTimeUnitCbo;
  TCheckBox* ShowResChk;
  TEdit* SampPrdEdt;
  TComboBox* SampPrdUnitCbo;
  TEdit* NrOfSampEdt;
  TButton* Button1;  // "Cancel"
  TButton* Button2;  // "Ok"
  TColorDialog* ColorDialog;

  // Set by the caller before showing: the channel and trigger counts, the sections and the
  // visibility mask.
  TOsciService* OsciService = nullptr;
  const TVariableService* VariableService = nullptr;
  // The dialog's own copies, at least four channels and two triggers.
  TGeneralSettings& Settings() { return settings_; }
  TDisplaySettings& Display() { return display_; }
  const TChanSetView& ChanView(int32_t index) const { return chan_views_.at(index); }
  const TTrigSetView& TrigView(int32_t index) const { return trig_views_.at(index); }

  // The tabs "General", "Trigger" and "Advanced" follow settings, "Display" display.
  void SetPagesVisible(bool settings, bool display);

  void FormShow();
  void RecTimeEdtExit();
  void RecTimeUnitCboChange();
  void AcqModeCboChange();
  void ChChkClick(int32_t index);
  void ChanDirCboChange(int32_t index);
  void ChanVarCboChange(int32_t index);
  // by_control: the user chose the condition, so the pretrigger and delay follow it.
  void TrigCondCboChange(bool by_control);
  void TrigDirCboChange(int32_t index);
  void TrigVarCboChange(int32_t index);
  void TrEventCboChange(int32_t index);
  void TrValEdtExit(int32_t index);
  void PretChkClick();
  void PretEdtExit();
  void DelChkClick();
  void DelEdtExit();
  void DelTimeUnitCboChange();
  void ShowResChkClick();
  void SampPrdEdtExit();
  void SampPrdUnitCboChange();
  void NrOfSampEdtExit();
  void AxisXOffsetEdtExit();
  void AxisXScaleEdtExit();
  void AxisXDisUnitCboChange();
  void SetAxisXColorBtnClick();
  void SetColorBtnClick(int32_t index);
  void ShowChkClick(int32_t index);
  void YOffsetEdtExit(int32_t index);
  void YScaleEdtExit(int32_t index);

  void EnableTrigView(int32_t index, bool on);
  // The seconds in the unit that the list shows.
  void ShowTimeValue(TEdit& edit, const TComboBox& units, double seconds);
  void UpdateControls();
  void ShowDisplaySettings();

 private:
  void BuildGeneralPage();
  void BuildTriggerPage();
  void BuildDisplayPage();
  void BuildAdvancedPage();
  void BuildButtons();
  // Enter in an edit moves on to the next control; Enter on a check box toggles it.
  void HandleEditKeys(TEdit& edit);
  void HandleCheckKeys(TCheckBox& check);

  // The focus went to "Cancel": the edit left is not checked.
  bool Cancelling() const;
  // The message shown, then the edit with the text, focused and all selected.
  void Refuse(TEdit& edit, const std::string& message, const std::string& text);
  void Restore(TEdit& edit, const std::string& text);
  // The display unit of "Time" that the list shows, nullptr for none.
  const TDisplayUnit* TimeUnit(const TComboBox& units) const;
  // A typed time in seconds, and seconds as the unit shows them.
  double ToSeconds(const TComboBox& units, double value) const;
  std::string TimeText(const TComboBox& units, double seconds) const;
  void SelectUnit(TComboBox& units, const std::string& name);
  // The sections that the visibility mask shows and that hold variables.
  void FillSections(TComboBox& sections) const;
  void FillVariables(TComboBox& variables, const TDirItem& section, bool with_floats) const;
  void SetListColors(TComboBox& list, bool window);
  int32_t ChanCount() const;

  TGeneralSettings settings_;
  TDisplaySettings display_;
  std::array<TChanSetView, kChannels> chan_views_;
  std::array<TTrigSetView, kTriggers> trig_views_;
  const TBaseUnit* time_ = nullptr;
};

// The program's settings dialog, nullptr until the start-up makes it.
extern TOsciSetView* OsciSetView;

}  // namespace tav
