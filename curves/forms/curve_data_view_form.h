#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "ui/action_list.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"
#include "ui/lists/string_grid.h"
#include "ui/menu.h"

namespace tav {

class TCurve;
class TCurveService;

// The setpoint table of one curve, in the current unit system of its Y unit: values changed in
// the grid, points added, inserted and removed, setpoints imported from and exported to a
// setpoint file. Changes wait for the window's turn at the curve service and run between the
// provider's BeginUpdate and EndOfUpdate; a calculated curve becomes a curve made by hand once
// the user agrees. CurveManager keeps one such window per curve; it is shown modally. GUI thread
// only.
class TCurveDataViewForm : public TForm {
 public:
  enum TCommand : uint8_t { kNone, kAdd, kInsert, kRemove, kChange, kImport };

  explicit TCurveDataViewForm(TComponent* owner);
  ~TCurveDataViewForm() override;

  TCurve* Curve() const { return curve_; }
  // The curve and the service that holds it; the caption becomes the curve's name.
  void SetCurve(TCurve* curve, TCurveService* service);

  TToolBar* ToolBar1;
  TStringGrid* CurveDataSgr;
  TActionList* ActionList1;
  TAction* AddPointsAct;
  TAction* InsertPointsAct;
  TAction* RemovePointsAct;
  TAction* Import;
  TAction* ExportAct;
  TPopupMenu* PopupMenu1;

  TCommand PendingCommand() const { return pending_; }

 private:
  void FillGrid();
  bool Idle() const;
  void Command(TCommand command);
  void ServeRequest();
  void Serve(TCommand command);
  // On a calculated curve asks before the change, whose verb ("Adding points" ...) it names;
  // a curve made by hand agrees at once. Yes makes the curve one made by hand.
  bool AgreeToManual(const std::string& change) const;
  // The number of points to add or insert, by the number dialog; 0 when cancelled.
  int32_t AskPointCount(const std::string& prompt) const;
  void AddPoints(bool insert);
  void RemovePoints();
  void ChangeValue();
  void ImportValues();
  void ExportValues();
  // The grid's text of a setpoint row, compared with the curve; a new value asks command 4.
  void CellLeft(int row, const std::string& text);

  TCurveService* service_ = nullptr;
  TCurve* curve_ = nullptr;
  std::unique_ptr<TServiceClient> client_;
  TCommand pending_ = kNone;
  int32_t point_count_ = 0;
  int32_t remove_count_ = 0;
  int32_t point_index_ = 0;
  int32_t value_index_ = 0;
  double new_value_ = 0;
  int edit_row_ = 1;
};

// The curve's setpoint table window from CurveManager, given the curve and shown modally.
void ShowCurveValues(TComponent* owner, TCurve& curve, TCurveService& service);

}  // namespace tav
