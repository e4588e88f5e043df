#pragma once

#include <cstdint>
#include <string>

#include "edition/forms/table/cmd_panel.h"
#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"

namespace tav {

class TDeviceUnit;
class TSLDictionary;
class TZebTable;

// One command of the edition's position table as a line: number, caption, Go button, command
// type, edit (teach) button and up to four value fields with their units. Which fields show, and
// which may be edited, comes from the "ParArray" of the selected command definition. The row
// lays out and shows; the window binds its handlers, checks what is typed and writes the table.
//
// With no command definitions (no command file) the type list is empty: the row stays as made,
// lays nothing out and stores nothing.
class TCmdLineView : public TCmdPanel {
 public:
  static constexpr int kCaptionLength = 15;

  explicit TCmdLineView(TWinControl* owner);

  void SetRowHeight(int height) override;
  // The height of every control but the unit labels.
  void SetControlHeight(int height);
  void CenterControls();

  // Appends the definition's "CmdCaption" to the type list; a definition without "CmdId",
  // "CmdName" or "CmdCaption" raises "Corrupt CmdDef File: <key> not Found" and adds nothing.
  void AddCommand(TSLDictionary& definition);
  void SelectCommandIndex(int index);  // no change event
  void SetCommandIndex(int32_t index);
  int32_t CommandIndex() const { return command_index_; }

  // Shows, hides, enables and disables the controls as the selected definition's "ParArray"
  // says. An unknown "ParName" raises after the entries before it took effect.
  void ApplyCommandLayout(bool edit_allowed, const std::string& value_unit,
                          const std::string& payload_unit, const std::string& force_unit);
  // Replaces the table's command by a new one of the selected type, keeping its caption; false
  // when the type is the command's already (or there is none to choose).
  bool StoreCommandType(TZebTable& table) const;
  // Shows the table's command: its type where a definition has it, its caption and values.
  void ShowEntry(const TZebTable& table, const TDeviceUnit& position_unit,
                 const TDeviceUnit& mass_unit, const TDeviceUnit& force_unit);
  // The Go and edit buttons' captions, where the selected definition lists them.
  void UpdateButtonCaptions(const TSLDictionary& texts);

  // The window's handlers; each receives the control as sender.
  void SetKeyDownHandler(const TKeyEvent& handler);  // caption and value edits
  void SetExitHandler(const TNotifyEvent& handler);  // caption and value edits
  void SetTypeChangeHandler(const TNotifyEvent& handler);
  void SetEditClickHandler(const TNotifyEvent& handler);

  // The texts as the row shows them, for printing. A unit goes with a value only when the value
  // is not empty; payload and speed count only while their edits show.
  std::string GetCaptionText() const { return FCmdCaption->Text(); }
  std::string GetTypeText() const { return FCmdType->Text(); }
  void GetValueText(std::string& value, std::string& unit_text) const;
  void GetPayloadText(std::string& value, std::string& unit_text) const;
  void GetSpeedText(std::string& value, std::string& unit_text) const;
  void GetMaxPressForceText(std::string& value, std::string& unit_text) const;

  TLabel* FCmdNumber;
  TEdit* FCmdCaption;
  TButton* FGoButton;
  TComboBox* FCmdType;
  TButton* FEditButton;
  TEdit* FValueEdit;
  TLabel* FValueUnit;
  TEdit* FPayloadEdit;
  TLabel* FPayloadUnit;
  TEdit* FSpeedEdit;
  TLabel* FSpeedUnit;
  TEdit* FMaxPressForceEdit;
  TLabel* FMaxPressForceUnit;

 private:
  // The selected item's definition; nullptr when none is selected.
  TSLDictionary* SelectedDefinition() const;
  void ApplyLayoutEntry(const TSLDictionary& entry, bool edit_allowed,
                        const std::string& value_unit, const std::string& payload_unit,
                        const std::string& force_unit);

  int32_t command_index_ = 0;
};

}  // namespace tav
