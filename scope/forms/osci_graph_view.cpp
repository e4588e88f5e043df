/*
 * Shows one oscilloscope client's recording as a plot with a legend and turns toolbar and mouse
 * input into changes of the client's settings. Activated points the channel viewers at the
 * client's data; Deactivated stores the display and lets go of the client. The display is held
 * twice, in the client's DisplaySettings and in the plot axes: ApplyDisplaySettings carries it to
 * the axes, StoreDisplaySettings back. Buttons and dialogs change the settings first, while
 * fitting, panning and zooming move the axes first, so a new path must end with the matching call.
 */
#include "scope/forms/osci_graph_view.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "data/units/base_unit.h"
#include "data/units/display_unit.h"
#include "data/units/unit_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/services/update_bracket.h"
#include "device/status/status_service.h"
#include "device/views/application_view.h"
#include "runtime/exception.h"
#include "runtime/replace_text_file.h"
#include "scope/forms/osci_set_view.h"
#include "scope/forms/set_name_dlg.h"
#include "scope/forms/setup_properties.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tools/layout/context/pl_view_control.h"
#include "ui/application.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// Positions in the document's font list; they hold only while BuildDocument adds the regular and
// the bold font first and second.
constexpr int32_t kFontRegular = 0;
constexpr int32_t kFontBold = 1;
constexpr int32_t kLegendFontSize = 300;
constexpr int32_t kGraphLineWidth = 40;
constexpr TColor kGray = RGB(128, 128, 128);

// Image indices of the start button by what it does next.
constexpr int kStartImage = 66;
constexpr int kAbortImage = 67;
constexpr int kStopImage = 68;
constexpr int kChannelImages[TOsciGraphView::kChannels] = {101, 104, 102, 103};

// Ticks counted from the axis's minimum.
void SetAxis(TPLPlotAxis& axis, double minimum, double span, double step) {
  axis.Start = minimum;
  axis.Span = span;
  axis.TickStep = step;
  axis.TickOrigin = minimum;
}

}  // namespace

TOsciGraphView::TOsciGraphView(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("OsciGraphView");
  SetCaption("Oscilloscope");
  BuildActions();
  BuildControls();
  BuildDocument();
  // Installed only after BuildDocument, because ResizeLayout uses the document and its boxes
  // without a check.
  ViewControl->OnResize = [this](TComponent&) { ResizeLayout(); };
  view_.SetPanel(*Panel);
  view_.SetStatusBar(*StatusBar);
  scope_client_.OnUpdate = [this](TServiceClient&) { ServiceUpdated(); };
  scope_client_.OnRequest = [this](TServiceClient&) { ServiceTurn(); };
  // Each update of the variables reopens the question in AskOnChangedVariables, even after the
  // user has chosen to ignore earlier changes.
  variables_client_.OnUpdate = [this](TServiceClient&) {
    variables_changed_ = true;
    ignore_variable_changes_ = false;
  };
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
  view_.OnUpdateAction = [this](TAction& action, bool& handled) {
    UpdatePrintAction(action, handled);
  };
  view_.OnExecuteAction = [this](TAction& action, bool& handled) {
    ExecutePrintAction(action, handled);
  };
}

void TOsciGraphView::BuildActions() {
  ActionList = new TActionList(this);
  // Makes an action from member function pointers. A nullptr leaves the callback unset, for the
  // caller to fill in or do without; the test runs at compile time because a nullptr_t could not
  // be called through this->* at all.
  auto add = [this](const std::string& hint, int image, auto execute, auto update) {
    auto* action = new TAction(ActionList);
    action->SetHint(hint);
    action->SetImageIndex(image);
    if constexpr (!std::is_same_v<decltype(execute), std::nullptr_t>) {
      action->OnExecute = [this, execute](TComponent&) { (this->*execute)(); };
    }
    if constexpr (!std::is_same_v<decltype(update), std::nullptr_t>) {
      action->OnUpdate = [this, update, action](TComponent&) {
        action->SetEnabled((this->*update)());
      };
    }
    return action;
  };
  StartStopAct = add("Start", 51, &TOsciGraphView::StartStopActExecute, nullptr);
  StartStopAct->OnUpdate = [this](TComponent&) { StartStopActUpdate(); };
  FitViewAct = add("Fit View", 65, &TOsciGraphView::FitView, &TOsciGraphView::HasData);
  ZoomInAct = add("Zoom In", -1, nullptr, nullptr);
  ZoomOutAct = add("Zoom Out", -1, nullptr, nullptr);
  ZoomInAct->SetEnabled(false);
  ZoomOutAct->SetEnabled(false);
  ExportAct = add("Export Data", 64, &TOsciGraphView::ExportActExecute, &TOsciGraphView::HasData);
  SettingAct = add("Oscilloscope Settings ", 73, &TOsciGraphView::SettingActExecute, nullptr);
  SettingAct->OnUpdate = [this](TComponent&) {
    SettingAct->SetEnabled(HasClient() && service_->GetServiceStatus() == ssStarted);
  };
  DisSetAct = add("Display Settings", 69, &TOsciGraphView::DisSetActExecute, nullptr);
  ImportAct = add("Import Data", 63, &TOsciGraphView::ImportActExecute, &TOsciGraphView::HasClient);
  SaveDisplayAct =
      add("Save Display", 125, &TOsciGraphView::SaveDisplayActExecute, &TOsciGraphView::HasData);
  RecallDisplaxAct = add("Recall Display", 124, &TOsciGraphView::RecallDisplaxActExecute, nullptr);
  RecallDisplaxAct->OnUpdate = [this](TComponent&) {
    RecallDisplaxAct->SetEnabled(HasData() && saved_display_);
  };
  EditProperties = add("Edit Properties", 48, &TOsciGraphView::EditPropertiesExecute,
                       &TOsciGraphView::HasClient);
  EditProperties->ShortCut = KeyShortCut('E', ssCtrl);
}

TToolButton* TOsciGraphView::AddButton(TAction* action, const std::string& name) {
  auto* button = new TToolButton(this);
  button->SetName(name);
  if (action) button->SetAction(action);
  button->SetParent(StandardTlb);
  return button;
}

void TOsciGraphView::BuildControls() {
  Panel = new TPanel(this);
  Panel->SetName("Panel");
  Panel->SetAlign(alClient);
  Panel->BevelOuter = bvNone;
  Panel->SetParent(this);
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetAlign(alTop);
  Panel1->BevelOuter = bvNone;
  Panel1->SetParent(Panel);
  StandardTlb = new TToolBar(this);
  StandardTlb->SetName("StandardTlb");
  StandardTlb->SetAlign(alClient);
  StandardTlb->SetParent(Panel1);
  StartAbortTtb = AddButton(StartStopAct, "StartAbortTtb");
  FitViewTtb = AddButton(FitViewAct, "FitViewTtb");
  ToolButton3 = AddButton(SaveDisplayAct, "ToolButton3");
  ToolButton5 = AddButton(RecallDisplaxAct, "ToolButton5");
  ExportTtb = AddButton(ExportAct, "ExportTtb");
  ToolButton2 = AddButton(ImportAct, "ToolButton2");
  ToolButton2->SetVisible(false);
  SetTtb = AddButton(SettingAct, "SetTtb");
  SetTtb->SetCaption("S");
  DispSetTtb = AddButton(DisSetAct, "DispSetTtb");
  DispSetTtb->SetCaption("D");
  for (int32_t i = 0; i < kChannels; ++i) {
    TToolButton* button = AddButton(nullptr, "Ch" + std::to_string(i + 1) + "EnableBtn");
    button->SetImageIndex(kChannelImages[i]);
    button->OnClick = [this, i](TComponent&) { ChEnableBtnClick(i); };
    ChEnableBtn[i] = button;
  }
  EditProBtn = AddButton(EditProperties, "EditProBtn");
  BottomPnl = new TPanel(this);
  BottomPnl->SetName("BottomPnl");
  BottomPnl->SetAlign(alClient);
  BottomPnl->BevelOuter = bvNone;
  BottomPnl->SetParent(Panel);
  ViewControl = new TPLViewControl(this);
  ViewControl->SetName("ViewControl");
  ViewControl->SetAlign(alClient);
  ViewControl->SetParent(BottomPnl);
  ViewControl->OnMouseDown = [this](TComponent&, TMouseButton button, TShiftState shift, int x,
                                    int y) { MouseDown(button, shift, x, y); };
  ViewControl->OnMouseMove = [this](TComponent&, TShiftState shift, int x, int y) {
    MouseMove(shift, x, y);
  };
  ViewControl->OnMouseUp = [this](TComponent&, TMouseButton button, TShiftState, int x, int y) {
    MouseUp(button, x, y);
  };
  ViewControl->OnPaint = [this](TComponent&, TCanvas& canvas) { DrawSelection(canvas); };
  StatusBar = new TStatusBar(this);
  StatusBar->SetName("StatusBar");
  StatusBar->SetAlign(alBottom);
  StatusBar->SetParent(this);
  StatusBar->SetPanelText(StatusBar->AddPanel(120), "Oscilloscope");
  StatusBar->AddPanel(50);
}

void TOsciGraphView::BuildDocument() {
  document_ = MakeRef<TPLDocument>();
  document_->AddFont("Arial", 300, 0);
  document_->AddFont("Arial", 300, fsBold);
  document_->AddFont("Arial", 500, fsUnderline);
  document_->AddFont("Arial", 500, fsBold);
  // The channel fonts follow the fixed ones, so a fixed font added above moves them along. Each
  // channel has a font of its own because colour and style belong to the font, and BuildLegend
  // sets them per channel.
  legend_fonts_ = document_->FontCount();
  for (int32_t i = 0; i < kChannels; ++i) document_->AddFont("Arial", kLegendFontSize, 0);
  for (int32_t width : {0, 10, 15, 20, 30}) document_->AddPen(width);
  document_->TabWidth = 400;
  plot_box_ = MakeRef<TPLPlotBox>();
  legend_ = MakeRef<TPLTextBox>();
  document_->GetBody().AddBox(*plot_box_);
  document_->GetBody().AddBox(*legend_);
  for (int32_t i = 0; i < kChannels; ++i) {
    TPLPlotGraph& graph = plot_box_->AddGraph();
    // The first graph keeps the Y axis it comes with and each other one gets its own, so the
    // channels scale independently.
    if (i > 0) graph.YAxis = &plot_box_->AddAxis();
    graph.Visible = true;
    graph.SetWidth(kGraphLineWidth);
    graph.Mode = 0;
    viewers_[i].AttachGraph(graph);
  }
  ViewControl->SetDocument(document_.Get());
}

void TOsciGraphView::Activated() {
  client_ = link_.Data<TOsciClient>();
  if (!client_) return;
  StandardTlb->SetImages(link_.Images());
  service_ = client_->Service();
  device_ = service_ ? &service_->Device() : nullptr;
  for (int32_t i = 0; i < kChannels; ++i) {
    // A channel beyond the service's or the client's count gets no data, and its graph then ends
    // at its first point. The pointers reach into the client, which is why Deactivated clears
    // them.
    viewers_[i].ChanData = i < ChanCount() && i < client_->GetChanDataCount()
                               ? &client_->GetChanData(i)
                               : nullptr;
  }
  const TGeneralSettings& derived = *client_->DeviceSettings;
  for (int32_t i = 0; i < kChannels; ++i) {
    ChEnableBtn[i]->SetEnabled(derived.GetChannelCount() > i &&
                               derived.GetChannel(i).ChannelOn);
  }
  if (service_) {
    TViewLink::Inspect(*service_);
    scope_client_.Connect(service_->Provider());
    auto* variables = device_->HasService("VariableService")
                          ? dynamic_cast<TVariableService*>(&device_->GetService("VariableService"))
                          : nullptr;
    if (variables) variables_client_.Connect(variables->Provider());
  }
  std::unique_ptr<TCanvas> screen = Application() ? Application()->CreateScreenCanvas() : nullptr;
  const int ppi = screen ? screen->PixelsPerInchY() : 96;
  // Sets 1000 layout units against the pixels of one centimetre: 96 / 2.54 = 37.8, rounded to 38.
  // The left margin of 400 is thus about 4 mm.
  ViewControl->SetScale(1000, static_cast<int32_t>(std::lround(ppi / 2.54)));
  ViewControl->ScrollTo(0, 0);
  document_->HeaderGap = document_->FooterGap = 0;
  document_->LeftMargin = 400;
  document_->TopMargin = 100;
  document_->RightMargin = document_->BottomMargin = 0;
  ResizeLayout();
  ApplyDisplaySettings();
}

void TOsciGraphView::Deactivated() {
  // Must come before client_ is cleared: StoreDisplaySettings writes into the client and does
  // nothing without one.
  if (client_) StoreDisplaySettings();
  edit_pending_ = false;
  if (PropertyInspector) PropertyInspector->Clear();
  for (TChanDataViewer& viewer : viewers_) viewer.ChanData = nullptr;
  client_ = nullptr;
  service_ = nullptr;
  device_ = nullptr;
}

// Only asks for a turn with the service; the editing itself happens in ServiceTurn when the turn
// comes. edit_pending_ carries the wish across, since the callback does not say what the turn was
// for.
void TOsciGraphView::EditPropertiesExecute() {
  if (!HasClient() || !scope_client_.IsConnected()) return;
  edit_pending_ = true;
  scope_client_.Request();
}

void TOsciGraphView::ServiceTurn() {
  // Deactivated may have run between the request and the turn, so everything is tested again. A
  // turn with nothing to edit is given back at once.
  const bool edit = edit_pending_ && client_ && service_ && SetNameDlg;
  edit_pending_ = false;
  if (!edit) {
    scope_client_.Release();
    return;
  }
  const int32_t index = service_->IndexOfClient(client_->Name);
  if (index >= 0) EditSetupProperties(*service_, index);
}

void TOsciGraphView::ServiceUpdated() {
  if (!client_ || !service_) return;
  if (client_->NewData) {
    ApplyDisplaySettings();
  } else if (service_->ChangeFlags() & ocRenamed) {
    BuildLegend();
    ViewControl->Layout();
    ViewControl->Invalidate();
  }
}

// The first layout turns the new page size into the size of the body, from which both boxes are
// measured; the second places the boxes. The plot gets the height the legend leaves, so together
// they fill the body.
void TOsciGraphView::ResizeLayout() {
  document_->PageWidth = ViewControl->GetVisibleWidth();
  document_->PageHeight = ViewControl->GetVisibleHeight();
  ViewControl->Layout();
  const TPLFlowBox& body = document_->GetBody();
  legend_->SetWidth(body.Width - 50);
  legend_->SetHeight(kLegendHeight);
  plot_box_->SetWidth(body.Width - 50);
  plot_box_->SetHeight(body.Height - kLegendHeight);
  ViewControl->Layout();
}

int32_t TOsciGraphView::ChanCount() const {
  // Capped at kChannels because the result bounds indices into the fixed arrays of viewers and
  // buttons.
  return service_ ? std::min(service_->GetChanCount(), kChannels) : 0;
}

TPLPlotAxis& TOsciGraphView::YAxis(int32_t channel) const {
  return *viewers_[channel].Graph().YAxis;
}

const TDisplayUnit* TOsciGraphView::TimeUnit() const {
  const TBaseUnit* time = UnitManager ? UnitManager->GetBaseUnit("Time") : nullptr;
  return time && client_ ? time->FindDisplayUnit(client_->DisplaySettings->AxisX().DispUnit)
                         : nullptr;
}

std::string TOsciGraphView::TimeUnitName() const {
  if (const TDisplayUnit* unit = TimeUnit()) return unit->Name;
  // None chosen: the times are the base unit's values, shown by the unit that keeps them so.
  const TBaseUnit* time = UnitManager ? UnitManager->GetBaseUnit("Time") : nullptr;
  for (int32_t i = 0; time && i < time->GetDisplayUnitCount(); ++i) {
    const TDisplayUnit& unit = time->GetDisplayUnit(i);
    if (unit.Scale == 1 && unit.Offset == 0) return unit.Name;
  }
  return "";
}

// Goes from the times kept in the settings and the client to the values of the plot's time axis;
// ToTime goes back. Without a unit both return the value unchanged. The viewers convert their
// samples with the same unit, so curve and axis agree.
double TOsciGraphView::FromTime(double value) const {
  const TDisplayUnit* unit = TimeUnit();
  return unit ? unit->FromDisplay(value) : value;
}

double TOsciGraphView::ToTime(double value) const {
  const TDisplayUnit* unit = TimeUnit();
  return unit ? unit->ToDisplay(value) : value;
}

void TOsciGraphView::ApplyDisplaySettings() {
  if (!client_) return;
  TDisplaySettings& display = *client_->DisplaySettings;
  const TGeneralSettings& derived = *client_->DeviceSettings;
  for (int32_t i = 0; i < kChannels; ++i) {
    TToolButton& button = *ChEnableBtn[i];
    const bool present = i < ChanCount();
    button.SetVisible(present);
    button.SetDown(present && display.GetAxis(i).Visible);
    button.SetHint(button.Down() ? "Hide" : "Show");
  }
  const TDisplayUnit* unit = TimeUnit();
  int32_t shown_count = 0;
  for (int32_t i = 0; i < kChannels; ++i) {
    TPLPlotGraph& graph = viewers_[i].Graph();
    TPLPlotAxis& axis = *graph.YAxis;
    if (i >= ChanCount() || i >= derived.GetChannelCount()) {
      graph.Visible = false;
      axis.ShowLabels = false;
      continue;
    }
    viewers_[i].TimeUnit = unit;
    const TChannelSettings& channel = derived.GetChannel(i);
    const TAxisDisplayInfo& info = display.GetAxis(i);
    graph.SetColor(static_cast<TColor>(info.Color));
    axis.Color = graph.Color();
    const bool shown = channel.ChannelOn && info.Visible;
    graph.Visible = shown;
    axis.ShowLabels = shown;
    axis.Title = channel.VarUnit;
    // Offset is the value at the middle of ten divisions: DivWidth 2 and Offset 1 give a span of
    // 20, from -9 to 11. For the time axis further down, Offset is the left edge instead.
    const double span = 10 * info.DivWidth;
    SetAxis(axis, info.Offset - span / 2, span, info.DivWidth);
    if (shown) ++shown_count;
  }
  // Needs the final Visible of each graph, so it follows the loop; BuildLegend likewise reads the
  // axis colours set there.
  ArrangeAxes(shown_count);
  const TAxisDisplayInfo& x_info = display.AxisX();
  TPLPlotAxis& time = plot_box_->FirstXAxis();
  time.Color = static_cast<TColor>(x_info.Color);
  const double step = FromTime(x_info.DivWidth);
  SetAxis(time, FromTime(x_info.Offset), 10 * step, step);
  time.Title = TimeUnitName();
  BuildLegend();
  ViewControl->Layout();
  ViewControl->Invalidate();
}

// Spreads the axes of the visible channels over two positions in channel order. With one or two
// shown, the first goes to position 0; with more, the first two do; the rest go to position 1. If
// channels 1, 3 and 4 are shown, 1 and 3 get 0, and 4 gets 1. Hidden axes keep their last
// position.
void TOsciGraphView::ArrangeAxes(int32_t shown) {
  if (shown == 0) return;
  const int32_t left = shown <= 2 ? 1 : 2;
  int32_t placed = 0;
  for (int32_t i = 0; i < kChannels; ++i) {
    if (!viewers_[i].Graph().Visible) continue;
    YAxis(i).Position = placed < left ? 0 : 1;
    ++placed;
  }
}

// The reverse of ApplyDisplaySettings: a Y axis from -9 to 11 with ticks of 2 is stored as
// DivWidth 2 and Offset 1. The span itself is not stored, so code that sets an axis must keep it
// at ten tick steps; otherwise the next ApplyDisplaySettings would show a different section.
void TOsciGraphView::StoreDisplaySettings() {
  if (!client_) return;
  TDisplaySettings& display = *client_->DisplaySettings;
  for (int32_t i = 0; i < kChannels; ++i) {
    const TPLPlotGraph& graph = viewers_[i].Graph();
    TAxisDisplayInfo& info = display.GetAxis(i);
    info.Visible = graph.Visible;
    info.Color = static_cast<int32_t>(graph.Color());
    info.DivWidth = graph.YAxis->TickStep;
    info.Offset = graph.YAxis->Start + graph.YAxis->Span / 2;
  }
  const TPLPlotAxis& time = plot_box_->FirstXAxis();
  TAxisDisplayInfo& x_info = display.AxisX();
  x_info.Color = static_cast<int32_t>(time.Color);
  x_info.DivWidth = ToTime(time.TickStep);
  x_info.Offset = ToTime(time.Start);
  ViewControl->Layout();
  ViewControl->Invalidate();
}

void TOsciGraphView::BuildLegend() {
  legend_->Clear();
  if (!client_) return;
  const TGeneralSettings& derived = *client_->DeviceSettings;
  for (int32_t i = 0; i < derived.GetChannelCount() && i < kChannels; ++i) {
    const TChannelSettings& channel = derived.GetChannel(i);
    TPLFont& font = document_->GetFont(legend_fonts_ + i);
    legend_->FontIndex = legend_fonts_ + i;
    if (!channel.ChannelOn) {
      font.SetColor(kGray);
      font.SetStyle(fsItalic);
      continue;
    }
    font.SetColor(YAxis(i).Color);
    font.SetStyle(0);
    // The box sets a blank between words.
    legend_->AddWord("Channel " + std::to_string(i + 1) + ":");
    legend_->AddWord(channel.DirCaption + " - " + channel.VarCaption);
    legend_->AddBreak();
  }
  legend_->FontIndex = kFontBold;
  legend_->AddWord(" ");
  legend_->AddBreak();
  legend_->AddWord("Comment:");
  legend_->FontIndex = kFontRegular;
  legend_->AddWord(CommentLine(client_->Comment));
}

void TOsciGraphView::ScaleAxis(TPLPlotAxis& axis, int32_t ticks, double min, double max) {
  const double range = max - min;
  if (range == 0) {
    // A constant signal has no range to divide, so it is put in the middle of a span of 1: the
    // value 3 gives 2.5 to 3.5.
    SetAxis(axis, min - 0.5, 1, 1.0 / ticks);
    return;
  }
  // The step becomes the smallest candidate that reaches a tenth of the range plus ten percent.
  // For 0 to 10 the target is 1.1, so the step is 1.25; the middle, 5, is 4 steps, and ten ticks
  // give an axis from -1.25 to 11.25. If no candidate is large enough, the step stays 1e15.
  const double target = range * 1.1 / 10;
  double step = 1e15;
  bool found = false;
  for (int exponent = -15; exponent <= 15 && !found; ++exponent) {
    const double decade = std::pow(10.0, exponent);
    for (double factor : {1.0, 1.25, 2.0, 2.5, 5.0, 7.5}) {
      if (decade * factor >= target) {
        step = decade * factor;
        found = true;
        break;
      }
    }
  }
  const double middle = std::nearbyint((min + range / 2) / step);  // halves to even
  SetAxis(axis, step * (middle - ticks / 2), step * ticks, step);
}

void TOsciGraphView::FitTimeAxis(TPLPlotAxis& axis, double start, double length) {
  // The negated comparison also catches NaN. Such input must not reach the loop below, which ends
  // only when a step is large enough.
  if (!(length > 0) || !std::isfinite(start) || !std::isfinite(length)) {
    SetAxis(axis, start, length, length / 10);
    return;
  }
  // Ten divisions of a round step hold the recording, the first at a multiple of the step.
  for (double decade = std::pow(10.0, std::floor(std::log10(length / 10)));; decade *= 10) {
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
      const double step = decade * factor;
      const double minimum = std::floor(start / step) * step;
      if (minimum + 10 * step >= start + length - step * 1e-9) {  // the step's rounding
        SetAxis(axis, minimum, 10 * step, step);
        return;
      }
    }
  }
}

void TOsciGraphView::FitView() {
  if (!client_) return;
  TPLPlotAxis& time = plot_box_->FirstXAxis();
  FitTimeAxis(time, FromTime(client_->TimeOffset), FromTime(client_->DeviceSettings->RecTime));
  for (int32_t i = 0; i < ChanCount() && i < client_->GetChanDataCount(); ++i) {
    const TChanData& data = client_->GetChanData(i);
    if (!data.On) continue;
    double max = 0;
    double min = 0;
    data.GetMaxMin(max, min);
    ScaleAxis(YAxis(i), 10, min, max);
  }
  // The axes were changed directly, so they are written back; otherwise the next
  // ApplyDisplaySettings would undo the fit.
  StoreDisplaySettings();
}

bool TOsciGraphView::HasClient() const { return client_ && service_; }

bool TOsciGraphView::HasData() const { return HasClient() && client_->HasData; }

// Refuses a start by throwing, which StartStopActExecute turns into a warning. The question about
// variables does not hold up the start: whichever answer the user gives, control returns and the
// start goes on.
void TOsciGraphView::CheckSettings() {
  const TGeneralSettings& settings = *client_->Settings;
  bool any = false;
  for (int32_t i = 0; i < std::min(ChanCount(), settings.GetChannelCount()); ++i) {
    any = any || settings.GetChannel(i).ChannelOn;
  }
  if (!any) throw Exception("No channel selected!");
  AskOnChangedVariables();
}

// Compares only if the variables have been updated since the last check, and clears that mark
// whatever the outcome, so the user is asked at most once per update. Cancelling the settings
// dialog leaves the old settings in place and brings no second question at the next start.
void TOsciGraphView::AskOnChangedVariables() {
  if (!variables_changed_ || ignore_variable_changes_) return;
  const bool differ = VariablesDiffer();
  variables_changed_ = false;
  if (!differ) return;
  ignore_variable_changes_ =
      MessageDlg("Variables in the oscilloscope settings are changed.\r\nDo you want to change "
                 "settings?",
                 mtInformation, mbYes | mbIgnore) == mrIgnore;
  if (ignore_variable_changes_) return;
  if (EditSettings("Oscilloscope Settings", true, false)) {
    client_->Settings->Assign(OsciSetView->Settings());
    ApplyDisplaySettings();
  }
}

// The dialog works on its own settings objects, filled here from the client's, so a cancel changes
// nothing in the client. On true the caller must assign back the part it let the user edit. False
// also stands for a missing client or dialog.
bool TOsciGraphView::EditSettings(const std::string& caption, bool settings_pages,
                                  bool display_page) {
  if (!HasClient() || !OsciSetView) return false;
  TOsciSetView& dialog = *OsciSetView;
  dialog.OsciService = service_;
  dialog.VariableService = service_->Variables();
  dialog.Settings().Assign(*client_->Settings);
  dialog.Display().Assign(*client_->DisplaySettings);
  dialog.SetCaption(caption);
  dialog.SetPagesVisible(settings_pages, display_page);
  return dialog.ShowModal() == mrOk;
}

void TOsciGraphView::SettingActExecute() {
  if (EditSettings("Oscilloscope Settings", true, false)) {
    client_->Settings->Assign(OsciSetView->Settings());
  }
}

void TOsciGraphView::DisSetActExecute() {
  if (!EditSettings("Display Settings", false, true)) return;
  client_->DisplaySettings->Assign(OsciSetView->Display());
  ApplyDisplaySettings();
}

// Stops at the first mismatch and looks no further than the smaller of both counts: a service with
// 2 channels and settings for 4 compares 2. Without a variable service the answer is false.
bool TOsciGraphView::VariablesDiffer() const {
  const TVariableService* variables = service_->Variables();
  if (!variables) return false;
  const TGeneralSettings& settings = *client_->Settings;
  // A channel or trigger bound to no variable has nothing to compare.
  for (int32_t i = 0; i < std::min(ChanCount(), settings.GetChannelCount()); ++i) {
    const TScopeVariable& channel = settings.GetChannel(i);
    if (channel.HasVariable() && !channel.MatchesDefinition(*variables, false)) return true;
  }
  for (int32_t i = 0; i < std::min(service_->GetTrigChanCount(), settings.GetTriggerCount());
       ++i) {
    const TScopeVariable& trigger = settings.GetTrigger(i);
    if (trigger.HasVariable() && !trigger.MatchesDefinition(*variables, true)) return true;
  }
  return false;
}

void TOsciGraphView::StartStopActExecute() {
  if (!client_) return;
  try {
    // The hint selects what the click does, so these texts must equal the ones StartStopActUpdate
    // shows; a text changed only there would make the click do nothing.
    const std::string& hint = StartAbortTtb->Hint();
    if (hint == "Start") {
      CheckSettings();
      client_->Report = view_.Warning();
      client_->Start();
      const TGeneralSettings& derived = *client_->DeviceSettings;
      for (int32_t i = 0; i < kChannels; ++i) {
        ChEnableBtn[i]->SetEnabled(derived.GetChannelCount() > i &&
                                   derived.GetChannel(i).ChannelOn);
      }
    } else if (hint == "Abort") {
      client_->Abort();
    } else if (hint == "Stop") {
      client_->StopContinuous();
    }
  } catch (const std::exception& error) {
    view_.Warning()(error.what());  // a refusal of the service or of the settings
  }
}

void TOsciGraphView::StartStopActUpdate() {
  TStatusService* status =
      device_ ? dynamic_cast<TStatusService*>(&device_->GetService("StatusService")) : nullptr;
  // Without an online device the action is disabled and its image reset, while the hint and the
  // status text stay as they were.
  const bool enabled = HasClient() && status && status->DeviceOnline();
  StartStopAct->SetEnabled(enabled);
  if (!enabled) {
    StartStopAct->SetImageIndex(kStartImage);
    return;
  }
  auto show = [this](const std::string& hint, int image) {
    StartStopAct->SetHint(hint);
    StartStopAct->SetImageIndex(image);
  };
  switch (client_->State) {
    case ocsIdle:
      show("Start", kStartImage);
      break;
    case ocsRunning:
      // Only a running continuous recording offers a stop. Once a recording is ending, abort is
      // the one choice left, for a continuous one too.
      if (client_->DeviceSettings->AcqMode == amContinuous) {
        show("Stop", kStopImage);
      } else {
        show("Abort", kAbortImage);
      }
      break;
    case ocsEnding:
      show("Abort", kAbortImage);
      break;
    default:
      break;
  }
  StatusBar->SetPanelText(1, client_->StatusText);
}

// The choice goes into the settings, not into the graph, because ApplyDisplaySettings derives the
// graph, the axis positions and the button's own state from there.
void TOsciGraphView::ChEnableBtnClick(int32_t index) {
  if (!client_) return;
  client_->DisplaySettings->GetAxis(index).Visible = ChEnableBtn[index]->Down();
  ApplyDisplaySettings();
}

// Keeps a single snapshot that the next save writes over. It belongs to the view and Deactivated
// leaves it alone, so it can still be recalled after a later activation.
void TOsciGraphView::SaveDisplayActExecute() {
  if (!client_) return;
  if (!saved_display_) saved_display_ = MakeRef<TSLDictionary>();
  client_->DisplaySettings->SaveToDictionary(*saved_display_);
}

void TOsciGraphView::RecallDisplaxActExecute() {
  if (!client_ || !saved_display_) return;
  TDisplaySettings& display = *client_->DisplaySettings;
  if (saved_display_->NameExists("AxisXInfo")) {
    display.AxisX().LoadFromDictionary(
        As<TSLNamedCollection>(saved_display_->GetObjWithName("AxisXInfo")));
  }
  if (saved_display_->NameExists("DisplayInfoArr")) {
    const auto& axes = As<TSLCollection>(saved_display_->GetObjWithName("DisplayInfoArr"));
    for (int32_t i = 0; i < std::min(axes.GetCount(), display.GetAxisCount()); ++i) {
      display.GetAxis(i).LoadFromDictionary(As<TSLNamedCollection>(axes.GetObjAtIndex(i)));
    }
  }
  ApplyDisplaySettings();
}

void TOsciGraphView::ExportActExecute() {
  if (!client_) return;
  TSaveDialog dialog(nullptr);
  dialog.Filter = "Osci data files(*.csv)|*.csv";
  dialog.DefaultExt = "csv";
  dialog.OverwritePrompt = true;
  if (!dialog.Execute()) return;
  try {
    // The whole text is built in memory first, so if WriteCsv throws, the chosen file has not been
    // touched.
    std::ostringstream csv;
    client_->WriteCsv(csv);
    ReplaceTextFile(LinuxPath(dialog.FileName()), csv.str());
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  }
}

void TOsciGraphView::ImportActExecute() {
  if (!client_) return;
  TOpenDialog dialog(nullptr);
  dialog.Filter = "Osci data files(*.tvo)|*.tvo";
  dialog.DefaultExt = "tvo";
  if (dialog.Execute()) {
    try {
      client_->LoadFromStorage(*CurrentStorageManager().GetObjectForReading(dialog.FileName()));
    } catch (const std::exception& error) {
      ShowMessage(error.what());
    }
  }
  // Runs after a cancelled or failed import too, so whatever has reached the client by then is
  // shown.
  ApplyDisplaySettings();
}

// Turns pixels of the view into layout units counted from the body's corner, the frame in which
// InGrid adds up the places of plot box and grid.
void TOsciGraphView::ToBody(int x, int y, int32_t& layout_x, int32_t& layout_y) const {
  const TPLFlowBox& body = document_->GetBody();
  layout_x = ViewControl->UnscaleX(x) - body.Left;
  layout_y = ViewControl->UnscaleY(y) - body.Top;
}

bool TOsciGraphView::InGrid(int32_t layout_x, int32_t layout_y) const {
  const TPLPlotGrid& grid = plot_box_->Grid();
  const int32_t left = plot_box_->Left + grid.Left;
  const int32_t top = plot_box_->Top + grid.Top;
  return layout_x >= left && layout_x <= left + grid.Width && layout_y >= top &&
         layout_y <= top + grid.Height;
}

void TOsciGraphView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  selecting_ = false;
  panning_ = false;
  if (button != mbLeft) return;
  left_down_ = true;
  if (shift & ssShift) {
    panning_ = true;
    anchor_x_ = x;
    anchor_y_ = y;
    return;
  }
  int32_t layout_x = 0;
  int32_t layout_y = 0;
  ToBody(x, y, layout_x, layout_y);
  if (!InGrid(layout_x, layout_y)) return;
  selecting_ = true;
  rect_ = {x, y, x, y};
  ViewControl->Invalidate();
}

void TOsciGraphView::MouseMove(TShiftState shift, int x, int y) {
  // Each move must prove the rectangle anew, so a release zooms only if the last move left one
  // more than 2 pixels wide and high.
  zoom_valid_ = false;
  if (!left_down_) return;
  if (shift & ssShift) {
    // Pressing Shift during a selection drops it but starts no pan, which needs Shift at the
    // press.
    selecting_ = false;
    if (!panning_) return;
    const TPLPlotGrid& grid = plot_box_->Grid();
    if (grid.Width <= 0 || grid.Height <= 0) return;
    TPLPlotAxis& time = plot_box_->FirstXAxis();
    // The signs make the curves follow the pointer. In a grid 1000 units wide with a time span of
    // 10, moving 100 units to the left raises the start by 1. Y runs the other way because pixels
    // count downwards: moving down raises the start of each Y axis, by the same fraction of its
    // own span.
    const double dx = ViewControl->UnscaleX(anchor_x_ - x);
    const double dy = ViewControl->UnscaleY(y - anchor_y_);
    SetAxis(time, time.Start + dx / grid.Width * time.Span, time.Span, time.TickStep);
    for (int32_t i = 0; i < kChannels; ++i) {
      TPLPlotAxis& axis = YAxis(i);
      SetAxis(axis, axis.Start + dy / grid.Height * axis.Span, axis.Span, axis.TickStep);
    }
    // Each move shifts by the distance since the last one; with the old anchor, earlier distances
    // would be added again.
    anchor_x_ = x;
    anchor_y_ = y;
    StoreDisplaySettings();
    return;
  }
  if (!selecting_) return;
  const TPLPlotGrid& grid = plot_box_->Grid();
  const TPLFlowBox& body = document_->GetBody();
  const int grid_right = ViewControl->ScaleX(body.Left + plot_box_->Left + grid.Left + grid.Width);
  const int grid_bottom = ViewControl->ScaleY(body.Top + plot_box_->Top + grid.Top + grid.Height);
  // The pressed corner stays the upper left one: the rectangle grows only right and down, up to
  // the grid's edge. A pointer left of or above that corner leaves the last right or bottom edge
  // unchanged.
  if (x >= rect_.Left) rect_.Right = std::min(x, grid_right);
  if (y >= rect_.Top) rect_.Bottom = std::min(y, grid_bottom);
  zoom_valid_ = rect_.Right - rect_.Left > 2 && rect_.Bottom - rect_.Top > 2;
  ViewControl->Invalidate();
}

void TOsciGraphView::MouseUp(TMouseButton button, int, int) {
  if (button != mbLeft) return;
  left_down_ = false;
  if (selecting_ && zoom_valid_) {
    ZoomToRect();
    selecting_ = false;
  }
  rect_ = {};
  ViewControl->Invalidate();
}

void TOsciGraphView::ZoomToRect() {
  const TPLPlotGrid& grid = plot_box_->Grid();
  const TPLFlowBox& body = document_->GetBody();
  const double width = grid.Width;
  const double height = grid.Height;
  const double w = ViewControl->UnscaleX(rect_.Right - rect_.Left);
  const double h = ViewControl->UnscaleY(rect_.Bottom - rect_.Top);
  if (width <= 0 || height <= 0 || w <= 0 || h <= 0) return;
  TPLPlotAxis& time = plot_box_->FirstXAxis();
  const double f = width / w;
  // The left side is the new tick step; below 0.01 the time axis stays as it is. In a grid 1000
  // wide with a span of 10 from 0, a selection 250 wide at 500 gives f = 4, a step of 0.25 and an
  // axis from 5 to 7.5.
  if (time.Span / (f * 10) >= 0.01) {
    const double left = ViewControl->UnscaleX(rect_.Left) - body.Left - plot_box_->Left - grid.Left;
    const double span = time.Span / f;
    SetAxis(time, time.Start + left * time.Span / width, span, span / 10);
  }
  const double g = height / h;
  if (g != 1) {
    const double bottom = ViewControl->UnscaleY(rect_.Bottom) - body.Top - plot_box_->Top - grid.Top;
    for (int32_t i = 0; i < kChannels; ++i) {
      TPLPlotAxis& axis = YAxis(i);
      if (axis.Span / (g * 10) < 0.01) continue;
      const double span = axis.Span / g;
      // The bottom edge is measured from the top of the grid but values grow upwards, hence height
      // - bottom. In a grid 1000 high with an axis from -5 to 5, a selection from 400 to 600 gives
      // g = 5, a start of -5 + 400 * 10 / 1000 = -1 and a span of 2.
      SetAxis(axis, axis.Start + (height - bottom) * axis.Span / height, span, span / 10);
    }
  }
  StoreDisplaySettings();
}

void TOsciGraphView::DrawSelection(TCanvas& canvas) const {
  if (!selecting_ || rect_.Left < 0) return;
  canvas.DrawFocusRect({rect_.Left, rect_.Top, rect_.Right, rect_.Bottom});
}

}  // namespace tav
