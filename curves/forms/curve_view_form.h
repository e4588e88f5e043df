#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "ui/action_list.h"
#include "ui/controls/graph/graph_control.h"
#include "ui/controls/graph/graph_object.h"
#include "ui/controls/panel.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"

namespace tav {

class TApplicationView;
class TCurve;
class TCurveService;
class TDeviceUnit;

// One curve drawn on a chart whose axes fit it, in the current unit system. As the view of a
// curve's tree entry it follows the curve's changes; as the plain window CurveViewForm the curve
// list fills and shows it. GUI thread only.
class TCurveViewForm : public TForm {
 public:
  explicit TCurveViewForm(TComponent* owner);
  TCurveViewForm(TComponent* owner, TApplicationView& view);
  ~TCurveViewForm() override;

  TCurve* Curve() const { return curve_; }
  void SetCurve(TCurve* curve);  // nullptr: none; the chart is painted again
  // Fits the axes to the curve; nothing without one.
  void FitViewExecute();

  TPanel* ClientPnl;
  TToolBar* StandardTlb;
  TToolButton* BackBtn;
  TToolButton* EditValuesBtn;
  TToolButton* FitViewBtn;
  TPanel* Panel1;
  TActionList* ActionList1;
  TAction* EditCurveValues;
  TAction* FitView;
  TAction* BackToListView;
  TGraphControl* Graph;
  TGraphObject* GraphObject;

 private:
  void Build();
  void Activated();
  void Redraw();
  // The X length, and setpoint index, in the current unit system.
  double Length() const;
  double Value(int32_t index) const;
  void SetFirst(double x);
  void GetValue(double& x, double& y, bool& valid);
  void EditCurveValuesExecute();
  void BackToListViewExecute();

  TApplicationView* view_ = nullptr;
  TCurveService* service_ = nullptr;  // of the tree entry's curve
  TServiceClient client_;
  std::optional<TViewLink> link_;  // beside the device tree only
  TCurve* curve_ = nullptr;
  int32_t next_point_ = 0;
};

// The curve list's curve window; nullptr until the start-up creates it.
extern TCurveViewForm* CurveViewForm;

}  // namespace tav
