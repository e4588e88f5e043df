/*
 * Draws one curve as a graph with axes fitted to its values in the current unit system. The form
 * works alone, with its curve given through SetCurve, or inside an application view, where
 * Activated takes the curve from the model item and the service from the item's parent. The graph
 * pulls its points: SetFirst picks the starting setpoint and GetValue then hands out one point per
 * call. FitViewExecute sets scales, origins and captions.
 */
#include "curves/forms/curve_view_form.h"

#include <cmath>
#include <limits>

#include "curves/data/curve.h"
#include "curves/data/curve_units.h"
#include "curves/forms/curve_data_view_form.h"
#include "curves/forms/fit_axis.h"
#include "curves/service/curve_service.h"
#include "curves/types/curve_manager.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/views/application_view.h"

namespace tav {

TCurveViewForm* CurveViewForm = nullptr;

namespace {
constexpr TColor kCurveColor = clRed;

// Converts an SI value by way of the device's raw value, so results carry the raw value's
// resolution.
double InSystem(const TDeviceUnit& unit, double si) {
  return unit.RawToScaled(CurrentUnitSystem(), unit.ScaledToRaw(usSI, si));
}
}  // namespace

TCurveViewForm::TCurveViewForm(TComponent* owner) : TForm(owner) { Build(); }

// The link is created here and not in the other constructor, since it needs a view.
TCurveViewForm::TCurveViewForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(&view) {
  Build();
  view.SetPanel(*ClientPnl);
  client_.OnUpdate = [this](TServiceClient&) {
    if (curve_ && curve_->Modified()) Redraw();
  };
  link_.emplace(view, std::initializer_list<TServiceClient*>{&client_});
  link_->OnActivated = [this] { Activated(); };
}

TCurveViewForm::~TCurveViewForm() {
  // Another form of this class may be destroyed while the shared pointer refers to a different
  // one, which must then stay set.
  if (CurveViewForm == this) CurveViewForm = nullptr;
}

void TCurveViewForm::Build() {
  SetName("CurveViewForm");
  SetCaption("Curve");
  SetBounds(0, 0, 640, 420);
  ActionList1 = new TActionList(this);
  const auto add = [this](const char* caption, const char* hint, int image) {
    auto* action = new TAction(ActionList1);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetImageIndex(image);
    return action;
  };
  EditCurveValues = add("Edit Curve Values", "Edit Curve Values", 117);
  EditCurveValues->OnExecute = [this](TComponent&) { EditCurveValuesExecute(); };
  FitView = add("Fit View", "Fit View", 65);
  FitView->OnExecute = [this](TComponent&) { FitViewExecute(); };
  BackToListView = add("Back to Listview", "Back to Listview", 14);
  BackToListView->OnExecute = [this](TComponent&) { BackToListViewExecute(); };

  ClientPnl = new TPanel(this);
  ClientPnl->SetName("ClientPnl");
  ClientPnl->SetAlign(alClient);
  ClientPnl->BevelOuter = bvNone;
  ClientPnl->SetParent(this);
  StandardTlb = new TToolBar(this);
  StandardTlb->SetName("StandardTlb");
  StandardTlb->SetAlign(alTop);
  StandardTlb->SetParent(ClientPnl);
  const auto add_button = [this](const char* name, TAction* action) {
    auto* button = new TToolButton(this);
    button->SetName(name);
    button->SetAction(action);
    button->SetParent(StandardTlb);
    return button;
  };
  BackBtn = add_button("BackBtn", BackToListView);
  BackBtn->SetVisible(false);
  EditValuesBtn = add_button("EditValuesBtn", EditCurveValues);
  EditValuesBtn->SetVisible(false);
  FitViewBtn = add_button("FitViewBtn", FitView);
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetAlign(alClient);
  Panel1->BevelOuter = bvNone;
  Panel1->SetColor(clWhite);
  Panel1->SetParent(ClientPnl);

  GraphObject = new TGraphObject(this);
  GraphObject->Color = kCurveColor;
  GraphObject->UseY2 = false;
  GraphObject->OnSetFirst = [this](double x) { SetFirst(x); };
  GraphObject->OnGetValue = [this](double& x, double& y, bool& valid) { GetValue(x, y, valid); };
  Graph = new TGraphControl(this);
  Graph->SetName("Graph");
  Graph->SetParent(Panel1);
  Graph->SetAlign(alClient);
  Graph->SetDivValueX(6);
  Graph->SetDivValueY1(4);
  Graph->SetDivValueY2(4);
  Graph->SetOriginX(0);
  Graph->SetOriginY1(0);
  Graph->SetOriginY2(0);
  Graph->SetCaptionX("Time [ms]");
  Graph->SetGraph(1, GraphObject);
  OnShow = [this](TComponent&) { Redraw(); };
}

// Does not take ownership; null empties the graph. The axes keep their old scale until
// FitViewExecute is called.
void TCurveViewForm::SetCurve(TCurve* curve) {
  curve_ = curve;
  Graph->Invalidate();
}

void TCurveViewForm::Activated() {
  TModelItem* item = view_->ModelItem();
  curve_ = item ? dynamic_cast<TCurve*>(item->DataObject()) : nullptr;
  if (item) StandardTlb->SetImages(item->Manager().Images());
  BackBtn->SetVisible(true);
  // BackToListViewExecute disables the action, so it has to be enabled again when the view
  // returns.
  BackToListView->SetEnabled(true);
  Redraw();
  TModelItem* parent = item ? item->Parent() : nullptr;
  service_ = parent ? dynamic_cast<TCurveService*>(parent->DataObject()) : nullptr;
  if (service_) client_.Connect(service_->Provider());
}

void TCurveViewForm::Redraw() {
  Graph->Invalidate();
  if (!curve_) return;
  FitViewExecute();
  FitView->SetEnabled(true);
  BackToListView->SetEnabled(true);
}

// Requires a curve, as does Value; callers test curve_ first.
double TCurveViewForm::Length() const { return InSystem(curve_->XUnit(), curve_->GetXLength()); }

double TCurveViewForm::Value(int32_t index) const {
  return InSystem(curve_->YUnit(), curve_->GetData(index));
}

// A curve of fewer than two setpoints has no X step: it draws nothing.
void TCurveViewForm::SetFirst(double x) {
  next_point_ = 0;
  const int32_t count = curve_ ? curve_->GetNoOfSetPoints() : 0;
  if (count < 2) return;
  // Rounds x to the nearest setpoint. With 5 setpoints over a length of 100 the step is 25, so x =
  // 60 gives 2.4 and index 2.
  const double index = std::nearbyint(x / (Length() / (count - 1)));
  // A zero length gives 0/0 for x = 0, which is not a number; that and negative positions start at
  // the first setpoint.
  if (std::isnan(index) || index < 0) return;
  // Limits the value before the cast, because converting an infinite or too large double to an
  // integer is undefined. In the example above, x = 1000 gives 40 and is cut to 4.
  next_point_ = index > count - 1 ? count - 1 : static_cast<int32_t>(index);
}

// Leaves valid false once the setpoints are used up. Index 2 of 5 over a length of 100 yields x =
// 2 * 100 / 4 = 50.
void TCurveViewForm::GetValue(double& x, double& y, bool& valid) {
  valid = false;
  const int32_t count = curve_ ? curve_->GetNoOfSetPoints() : 0;
  if (count < 2 || next_point_ >= count) return;
  valid = true;
  x = next_point_ * Length() / (count - 1);
  y = Value(next_point_);
  ++next_point_;
}

void TCurveViewForm::FitViewExecute() {
  // A single setpoint passes this test, so the axes are fitted although no point is drawn.
  if (!curve_ || curve_->GetNoOfSetPoints() == 0) return;
  double max = 0;
  double min = 0;
  curve_->GetMinMax(max, min);
  const TDeviceUnit& x_unit = curve_->XUnit();
  const TDeviceUnit& y_unit = curve_->YUnit();
  const int divisions = Graph->DivCountY();
  if (divisions == 0) return;
  const TAxisFit fit = FitAxis(InSystem(y_unit, max), InSystem(y_unit, min), divisions);
  Graph->SetDivValueY1(fit.DivValue);
  Graph->SetOriginY1(fit.Origin);
  Graph->SetOriginX(0);
  // Spreads the whole length over the visible divisions: 100 over 10 divisions makes 10 each. The
  // test avoids a division by zero.
  if (Graph->DivCountX() != 0) Graph->SetDivValueX(Length() / Graph->DivCountX());
  const TUnitSystem system = CurrentUnitSystem();
  const int32_t type = curve_->GetCurveTypeID();
  Graph->SetCaptionX(CurveManager->GetXDimCaptionByID(type) + " [" + x_unit.GetCaption(system) +
                     "]");
  const std::string y_caption =
      CurveManager->GetYDimCaptionByID(type) + " [" + y_unit.GetCaption(system) + "]";
  Graph->SetCaptionY1(y_caption);
  Graph->SetCaptionY2(y_caption);
  Graph->Invalidate();
}

void TCurveViewForm::EditCurveValuesExecute() {
  // The service is found in Activated, so a form without a view does nothing here.
  if (curve_ && service_) ShowCurveValues(this, *curve_, *service_);
}

void TCurveViewForm::BackToListViewExecute() {
  // Stays disabled until Activated or a Redraw with a curve enables it again.
  BackToListView->SetEnabled(false);
  if (view_ && view_->Entry()) view_->Entry()->Manager().SelectParent();
}

}  // namespace tav
