#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "runtime/objects/ref_obj.h"
#include "scope/forms/chan_data_viewer.h"
#include "script/composites/sl_dictionary.h"
#include "tools/layout/document/pl_document.h"
#include "tools/layout/elements/pl_text_box.h"
#include "tools/layout/plot/pl_plot_box.h"
#include "ui/action_list.h"
#include "ui/controls/panel.h"
#include "ui/controls/status_bar.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"

namespace tav {

class TApplicationView;
class TCanvas;
class TDevice;
class TDisplayUnit;
class TOsciClient;
class TOsciService;
class TPLPlotAxis;
class TPLViewControl;

// The graph window of one oscilloscope setup: its recording as a plot of up to four channels
// against time with a legend below, the acquisition's start, stop and abort, and the view's
// fit, zoom (a dragged rectangle) and pan (Shift and drag). The shown setup comes with each
// activation of the view. GUI thread only.
class TOsciGraphView : public TForm {
 public:
  static constexpr int32_t kChannels = 4;
  static constexpr int32_t kLegendHeight = 3000;

  TOsciGraphView(TComponent* owner, TApplicationView& view);

  TPanel* Panel;
  TPanel* BottomPnl;
  TPanel* Panel1;
  TToolBar* StandardTlb;
  TToolButton* StartAbortTtb;
  TToolButton* FitViewTtb;
  TToolButton* ToolButton3;  // Save Display
  TToolButton* ToolButton5;  // Recall Display
  TToolButton* ExportTtb;
  TToolButton* ToolButton2;  // Import, hidden
  TToolButton* SetTtb;
  TToolButton* DispSetTtb;
  std::array<TToolButton*, kChannels> ChEnableBtn;
  TToolButton* EditProBtn;
  TStatusBar* StatusBar;
  TActionList* ActionList;
  TAction* StartStopAct;
  TAction* FitViewAct;
  TAction* ZoomInAct;
  TAction* ZoomOutAct;
  TAction* ExportAct;
  TAction* SettingAct;
  TAction* DisSetAct;
  TAction* ImportAct;
  TAction* SaveDisplayAct;
  TAction* RecallDisplaxAct;
  TAction* EditProperties;
  TPLViewControl* ViewControl;

  // The setup shown, nullptr while inactive.
  TOsciClient* Client() const { return client_; }
  TPLPlotBox& PlotBox() const { return *plot_box_; }
  TPLTextBox& Legend() const { return *legend_; }
  TPLDocument& Document() const { return *document_; }

  // The nice scale of an axis: N ticks over Min .. Max with a 1, 1.25, 2, 2.5, 5 or 7.5 step.
  static void ScaleAxis(TPLPlotAxis& axis, int32_t ticks, double min, double max);
  // The time axis over a recording from start for length: ten divisions of a round step (1, 2,
  // 2.5 or 5 times a power of ten) that hold it, from a multiple of the step.
  static void FitTimeAxis(TPLPlotAxis& axis, double start, double length);

  void ApplyDisplaySettings();
  void StoreDisplaySettings();
  void FitView();
  void ResizeLayout();
  // Before a start: raises "No channel selected!" when no channel is on.
  void CheckSettings();

  void StartStopActExecute();
  void StartStopActUpdate();
  void ChEnableBtnClick(int32_t index);
  // The setup's settings in the settings dialog: its general pages, or only its display page.
  void SettingActExecute();
  void DisSetActExecute();
  void SaveDisplayActExecute();
  void RecallDisplaxActExecute();
  // The recording as CSV into a file the save dialog chooses.
  void ExportActExecute();
  // A stored recording (.tvo) that the open dialog chooses; one that cannot be read is shown and
  // leaves the setup as it was.
  void ImportActExecute();
  // The setup's name and comment in the name dialog, changed in the service's turn.
  void EditPropertiesExecute();
  // The plot over a summary of the settings, on the printer that the print dialog chooses.
  void Print();
  // The host's print action, which the view enables and executes.
  void UpdatePrintAction(TAction& action, bool& handled);
  void ExecutePrintAction(TAction& action, bool& handled);

  // The mouse on the plot, in control pixels.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, int x, int y);
  bool Selecting() const { return selecting_; }

 private:
  struct TRectPx {
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
  };

  void BuildControls();
  void BuildActions();
  void BuildDocument();
  TToolButton* AddButton(TAction* action, const std::string& name);
  void Activated();
  void Deactivated();
  void ServiceUpdated();
  void ServiceTurn();
  // The channels and triggers bound to variables that the drive now defines otherwise.
  bool VariablesDiffer() const;
  // Before a start after an update of the variables: asks whether to change the settings.
  void AskOnChangedVariables();
  // The settings dialog on copies of the setup's settings, showing the pages asked for; true
  // when it ended with OK.
  bool EditSettings(const std::string& caption, bool settings_pages, bool display_page);
  void ArrangeAxes(int32_t shown);
  void BuildLegend();
  void AddSettingsSummary(TPLTextBox& box, TPLDocument& document) const;
  void ZoomToRect();
  void DrawSelection(TCanvas& canvas) const;
  // Enabled when a connected setup is shown (and, with data, when it has data).
  bool HasClient() const;
  bool HasData() const;
  // The time display unit of the X axis, nullptr when the unit table has none.
  const TDisplayUnit* TimeUnit() const;
  std::string TimeUnitName() const;  // the time axis's title
  double FromTime(double value) const;
  double ToTime(double value) const;
  // The layout point of a control pixel, relative to the body.
  void ToBody(int x, int y, int32_t& layout_x, int32_t& layout_y) const;
  bool InGrid(int32_t layout_x, int32_t layout_y) const;
  TPLPlotAxis& YAxis(int32_t channel) const;
  int32_t ChanCount() const;

  TApplicationView& view_;
  TOsciClient* client_ = nullptr;
  TOsciService* service_ = nullptr;
  TDevice* device_ = nullptr;
  TServiceClient scope_client_;
  TServiceClient variables_client_;
  TViewLink link_{view_, {&scope_client_, &variables_client_}};
  bool variables_changed_ = false;
  bool ignore_variable_changes_ = false;
  TRef<TPLDocument> document_;
  TRef<TPLPlotBox> plot_box_;
  TRef<TPLTextBox> legend_;
  std::array<TChanDataViewer, kChannels> viewers_;
  int32_t legend_fonts_ = 0;  // the first channel's legend font
  bool edit_pending_ = false;  // the next turn edits the name and comment
  bool selecting_ = false;
  bool panning_ = false;
  bool zoom_valid_ = false;
  bool left_down_ = false;
  TRectPx rect_;
  int anchor_x_ = 0;
  int anchor_y_ = 0;
  TRef<TSLDictionary> saved_display_;
};

}  // namespace tav
