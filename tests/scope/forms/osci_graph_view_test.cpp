// The graph window of an oscilloscope setup on the drive simulator: activation through its view,
// the nice scale of Fit View, the axes' sides, zoom and pan, and the start button.
#include "scope/forms/osci_graph_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/variables/variable_service.h"
#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/model/model_manager.h"
#include "device/views/application_view.h"
#include "scope/forms/osci_graph_view_factory.h"
#include "scope/forms/set_name_dlg.h"
#include "script/paths/program_path.h"
#include "tests/scope/scope_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"
#include "tools/layout/context/pl_view_control.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/keys.h"
#include "ui/lists/tree_view.h"
#include "ui/printing/recording_printer.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

// The range of the data, then the axis that ScaleAxis must make of it.
struct ScaleCase {
  double min, max;
  double start, span, step;
};

class ScaleAxisTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleAxisTest, GivesANiceScaleOfTenTicks) {
  const ScaleCase& c = GetParam();
  TPLPlotBox box;
  TPLPlotAxis& axis = box.FirstYAxis();
  TOsciGraphView::ScaleAxis(axis, 10, c.min, c.max);
  EXPECT_DOUBLE_EQ(axis.Start, c.start);
  EXPECT_DOUBLE_EQ(axis.Span, c.span);
  EXPECT_DOUBLE_EQ(axis.TickStep, c.step);
  // Ticks are counted from the start of the axis, so the first one lies on its edge.
  EXPECT_DOUBLE_EQ(axis.TickOrigin, c.start);
}

// The middle of the range is rounded to a whole number of steps and the axis extends five steps to
// each side. For 0 to 7 the step is 1, the middle 4 and the start 4 - 5 = -1. In the last case the
// step stays at 1e15, so the axis covers only 1e16 around the middle 5e19.
INSTANTIATE_TEST_SUITE_P(Ranges, ScaleAxisTest,
                         testing::Values(ScaleCase{0, 7, -1, 10, 1},         // 3.5 rounds to 4
                                         ScaleCase{2.5, 2.5, 2, 1, 0.1},     // equal values
                                         ScaleCase{0, 99, -12.5, 125, 12.5},  // 49.5 / 12.5 -> 4
                                         ScaleCase{-1e-3, 1e-3, -1.25e-3, 2.5e-3, 2.5e-4},
                                         ScaleCase{0, 1e20, 49995e15, 1e16, 1e15}));  // beyond the decades

// Start and length of a recording in seconds, then the axis minimum and tick step expected for it.
struct TimeAxisCase {
  double start, length;
  double minimum, step;
};

class FitTimeAxisTest : public testing::TestWithParam<TimeAxisCase> {};

// The time axis ticks at round steps, whatever the recording's length: its labels stay short.
TEST_P(FitTimeAxisTest, TenRoundStepsHoldTheRecording) {
  const TimeAxisCase& c = GetParam();
  TPLPlotBox box;
  TPLPlotAxis& axis = box.FirstXAxis();
  TOsciGraphView::FitTimeAxis(axis, c.start, c.length);
  EXPECT_DOUBLE_EQ(axis.Start, c.minimum);
  EXPECT_DOUBLE_EQ(axis.TickStep, c.step);
  EXPECT_DOUBLE_EQ(axis.Span, 10 * c.step);
  EXPECT_DOUBLE_EQ(axis.TickOrigin, c.minimum);
}

// The minimum is the start rounded down to a step, and ten steps from there must reach the end.
// From 0.005 a step of 0.01 gives 0 to 0.1, but the recording ends at 0.104, so the step grows to
// 0.02. For a length of 21 a step of 2 would reach only 20, hence 2.5. A recording without length
// gives a step and span of zero.
INSTANTIATE_TEST_SUITE_P(Recordings, FitTimeAxisTest,
                         testing::Values(TimeAxisCase{0, 0.099, 0, 0.01},  // not 0.0099
                                         TimeAxisCase{0, 0.1, 0, 0.01},
                                         TimeAxisCase{-0.0297, 0.099, -0.03, 0.01},  // pretrigger
                                         TimeAxisCase{0.05, 0.099, 0.05, 0.01},
                                         TimeAxisCase{0.005, 0.099, 0, 0.02},  // 0 to 0.1 falls short
                                         TimeAxisCase{0, 7, 0, 1},
                                         TimeAxisCase{0, 21, 0, 2.5},
                                         TimeAxisCase{3, 0, 3, 0}));  // nothing recorded

// A started drive whose setup "Default", made by the service at its start, records 100 samples
// at divider 2, channel 1 on the ramp; shown by a graph window of the factory in a tree of the
// model.
class OsciGraphViewTest : public test::ScopeFixture {
 protected:
  // The initializers run in the order of the member declarations: application_ and dialogs_ exist
  // before the device is opened, and service_ is taken from the opened device_.
  explicit OsciGraphViewTest(uint8_t channels = 4)
      : device_(OpenOnline(channels)), service_(Scope(device_)) {
    // A constructor cannot use the ASSERT macros, which return from the function, so a drive that
    // fails to start is reported and construction goes on.
    EXPECT_TRUE(DriveStarted());
    application_.SetDialogs(&dialogs_);
    client_ = &Prepare(service_.GetClient(service_.IndexOfClient(TOsciService::kDefaultName)),
                       service_, 100, 2);
    UseVariable(service_, client_->Settings->GetChannel(0), "9000", "9001");
    // Each axis gets a colour of its own, by which GraphLines can later tell the curves apart.
    // kColors therefore needs an entry for every axis.
    for (int32_t i = 0; i < TDisplaySettings::kAxisCount; ++i) {
      client_->DisplaySettings->GetAxis(i).Visible = true;
      client_->DisplaySettings->GetAxis(i).Color = static_cast<int32_t>(kColors[i]);
    }
  }
  // The drive's status word says it is online with its firmware running; its oscilloscope
  // records that many channels every 312.4 µs.
  TDevice& OpenOnline(uint8_t channels) {
    line_.drive.Memory().SetStatusWords({0xC038, 0, 0, 0});
    sim::DriveScope::Description description;
    description.channels = channels;
    description.time_base_ns = 312400;
    // The description has to be in place before OpenScope below, so that the scope is opened on a
    // drive that already reports this channel count and time base.
    DriveScope().SetDescription(description);
    return OpenScope();
  }
  static constexpr TColor kColors[] = {clRed, clBlue, clGreen, clMaroon};
  ~OsciGraphViewTest() override {
    // The view still shows an entry and a client at this point; it lets go of them before the
    // members are destroyed. A test that never called Show has no view.
    if (view_) view_->Deactivate();
  }

  // Builds the tree, the manager and the entry, activates the factory's view on that entry and
  // returns the form behind it. Call it once in a test: a second call would replace entries_ while
  // the old entry_ made from it still exists.
  TOsciGraphView& Show() {
    tree_.SetBounds(0, 0, 200, 400);
    entries_ = std::make_unique<TEntryManager>(device_.ModelItem().Manager(), tree_);
    view_ = &factory_.GetView();
    entry_ = std::make_unique<TEntryItem>(*entries_, *client_->ModelItem);
    view_->Activate(entry_.get(), nullptr, nullptr, nullptr);
    // The view gives access to its panel, and the form is the panel's owner; the cast reaches the
    // members that the tests drive directly.
    auto& form = *dynamic_cast<TOsciGraphView*>(view_->Panel()->Owner());
    // The mouse tests use fixed pixel positions such as 200, 100, which must fall into the plot.
    // The sizes are therefore fixed, and the layout is computed after they are set.
    form.Panel->SetBounds(0, 0, 800, 600);
    form.ViewControl->SetBounds(0, 0, 800, 560);
    form.ResizeLayout();
    return form;
  }
  // The lines of graph i's colour, drawn on a recording canvas.
  static int GraphLines(TOsciGraphView& form, TColor color) {
    TRecordingCanvas canvas;
    form.ViewControl->UserPaint(canvas);
    int lines = 0;
    for (const auto& record : canvas.Records()) {
      // A curve through n samples is n - 1 lines. Anything else drawn with a pen of the same
      // colour would be counted as well.
      lines += record.Kind == TRecordingCanvas::rkLine && record.Pen.Color == color;
    }
    return lines;
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TDevice& device_;
  TOsciService& service_;
  TOsciClient* client_ = nullptr;
  TTreeView tree_{nullptr};
  // Declared after tree_ and before entry_, so that destruction takes the entry first, then the
  // manager, then the tree.
  std::unique_ptr<TEntryManager> entries_;
  std::unique_ptr<TEntryItem> entry_;
  TOsciGraphViewFactory factory_;
  // Null until Show; the view itself comes from factory_ and is not deleted here.
  TApplicationView* view_ = nullptr;
};

TEST_F(OsciGraphViewTest, FitViewScalesTheRampAndDrawsOneVertexPerSample) {
  // Data must be there before the window opens, so the last event of the measurement has to be the
  // one that reports it.
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  ASSERT_EQ(form.Client(), client_);
  form.FitView();
  const TPLPlotAxis& time = form.PlotBox().FirstXAxis();
  // The expected axis is computed on a separate box with the same static function, whose own
  // numbers FitTimeAxisTest checks. This test is about FitView passing it the right recording
  // time.
  TPLPlotBox fitted;
  TOsciGraphView::FitTimeAxis(fitted.FirstXAxis(), 0, client_->DeviceSettings->RecTime);
  EXPECT_DOUBLE_EQ(time.Span, fitted.FirstXAxis().Span);
  EXPECT_DOUBLE_EQ(time.TickStep, fitted.FirstXAxis().TickStep);
  double max = 0;
  double min = 0;
  client_->GetChanData(0).GetMaxMin(max, min);
  TPLPlotBox box;
  TOsciGraphView::ScaleAxis(box.FirstYAxis(), 10, min, max);
  const TPLPlotAxis& y = *form.PlotBox().Graphs()[0]->YAxis;
  EXPECT_DOUBLE_EQ(y.Start, box.FirstYAxis().Start);
  // The display settings keep the middle of the axis, not its start: an axis from -1 with span 10
  // would have the offset 4.
  EXPECT_DOUBLE_EQ(client_->DisplaySettings->GetAxis(0).Offset, y.Start + y.Span / 2);
  const TColor color = form.PlotBox().Graphs()[0]->Color();
  EXPECT_EQ(GraphLines(form, color), client_->GetChanData(0).GetNumberOfValues() - 1);
}

TEST_F(OsciGraphViewTest, TheLegendNamesTheShownChannelsAndTheComment) {
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  // The legend puts the comment on one line. Carriage return and line feed each become a space,
  // hence the two spaces expected below.
  client_->Comment = "two\r\nlines";
  TOsciGraphView& form = Show();
  TRecordingCanvas canvas;
  form.ViewControl->UserPaint(canvas);
  std::string texts;
  for (const auto& record : canvas.Records()) {
    if (record.Kind == TRecordingCanvas::rkText) texts += record.Text + "|";
  }
  EXPECT_NE(texts.find("Channel 1:|Scope - Ramp|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Comment:|two  lines|"), std::string::npos) << texts;
}

TEST_F(OsciGraphViewTest, AxesGoLeftThenRightByTheCountOfShownChannels) {
  // All four channels record the same ramp, so the sides can depend only on which channels are
  // shown.
  for (int32_t i = 1; i < 4; ++i) {
    UseVariable(service_, client_->Settings->GetChannel(i), "9000", "9001");
  }
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  // One character for each channel in order: the position of its axis, or a dash when its graph is
  // hidden.
  auto sides = [&form] {
    std::string positions;
    for (const auto& graph : form.PlotBox().Graphs()) {
      positions += graph->Visible ? std::to_string(graph->YAxis->Position) : "-";
    }
    return positions;
  };
  client_->DisplaySettings->GetAxis(3).Visible = false;
  form.ApplyDisplaySettings();
  // Of three shown channels the first two get position 0 and the third position 1. After channel 1
  // is hidden and channel 4 shown, the count starts again at channel 2, so channel 3 moves from 1
  // to 0.
  EXPECT_EQ(sides(), "001-");
  form.ChEnableBtn[0]->SetDown(false);
  // The button has its new state before the handler runs, and the handler is told the channel by
  // its index.
  form.ChEnableBtnClick(0);
  form.ChEnableBtn[3]->SetDown(true);
  form.ChEnableBtnClick(3);
  EXPECT_EQ(sides(), "-001");
  EXPECT_EQ(form.ChEnableBtn[0]->Hint(), "Show");
  EXPECT_EQ(form.ChEnableBtn[3]->Hint(), "Hide");
}

TEST_F(OsciGraphViewTest, StartWithoutAChannelSaysSoAndStartsNothing) {
  client_->Settings->GetChannel(0).ChannelOn = false;
  TOsciGraphView& form = Show();
  form.StartStopActUpdate();
  // The action stays enabled without a channel; the refusal comes as a message when it is
  // executed.
  EXPECT_TRUE(form.StartStopAct->Enabled());
  EXPECT_EQ(form.StartStopAct->Hint(), "Start");
  EXPECT_EQ(form.StartStopAct->ImageIndex(), 66);
  // Answers are queued before the step that opens the dialog.
  dialogs_.ExpectMessage("No channel selected!", mrOk);
  form.StartStopActExecute();
  EXPECT_EQ(client_->State, ocsIdle);
}

TEST_F(OsciGraphViewTest, StartShowsAbortWhileTheSingleShotRuns) {
  TOsciGraphView& form = Show();
  form.StartStopActUpdate();
  form.StartStopActExecute();
  ASSERT_TRUE(RunScope([this] { return client_->State == ocsRunning; }));
  // The test refreshes the action by hand after each change of state, before it reads the hint,
  // the image or the status text.
  form.StartStopActUpdate();
  EXPECT_EQ(form.StartStopAct->Hint(), "Abort");
  EXPECT_EQ(form.StartStopAct->ImageIndex(), 67);
  EXPECT_EQ(form.StatusBar->PanelText(1), client_->StatusText);
  ASSERT_TRUE(RunScope([this] { return client_->State == ocsIdle; }));
  form.StartStopActUpdate();
  EXPECT_EQ(form.StartStopAct->Hint(), "Start");
}

TEST_F(OsciGraphViewTest, AContinuousRunShowsStopAndTheStatusUntilStopped) {
  // The mode is set before the start; a single shot would return to idle by itself, while this run
  // goes on until the action is executed again.
  client_->Settings->AcqMode = amContinuous;
  TOsciGraphView& form = Show();
  form.StartStopActUpdate();
  form.StartStopActExecute();
  ASSERT_TRUE(RunScope([this] { return DriveScope().Now() > 1000; }));  // recording again and again
  form.StartStopActUpdate();
  EXPECT_EQ(form.StartStopAct->Hint(), "Stop");
  EXPECT_EQ(form.StartStopAct->ImageIndex(), 68);
  EXPECT_EQ(form.StatusBar->PanelText(1), client_->StatusText);
  form.StartStopActExecute();
  ASSERT_TRUE(RunScope([this] { return client_->State == ocsIdle; }));
  form.StartStopActUpdate();
  EXPECT_EQ(form.StartStopAct->Hint(), "Start");
  EXPECT_EQ(form.StartStopAct->ImageIndex(), 66);
  EXPECT_EQ(form.StatusBar->PanelText(1), "Ready");
  // Stopping keeps what was recorded during the run.
  EXPECT_TRUE(client_->HasData);
}

// A drive whose oscilloscope records two channels.
class TwoChannelGraphViewTest : public OsciGraphViewTest {
 protected:
  // The channel count goes through the base constructor because the drive is described and opened
  // there; in this body it would be too late.
  TwoChannelGraphViewTest() : OsciGraphViewTest(2) {}
};

TEST_F(TwoChannelGraphViewTest, HidesTheButtonsAndGraphsOfChannelsThreeAndFour) {
  // All four channels get a variable although the drive has two. A missing graph is then due to
  // the drive's count and not to an unused channel.
  for (int32_t i = 1; i < 4; ++i) {
    UseVariable(service_, client_->Settings->GetChannel(i), "9000", "9001");
  }
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  ASSERT_EQ(service_.GetChanCount(), 2);
  for (int32_t i = 0; i < TOsciGraphView::kChannels; ++i) {
    EXPECT_EQ(form.ChEnableBtn[i]->Visible(), i < 2) << i;
    EXPECT_EQ(form.PlotBox().Graphs()[i]->Visible, i < 2) << i;
  }
}

TEST_F(OsciGraphViewTest, AZoomNarrowsTheAxesWhoseStepStaysAboveAHundredth) {
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  form.FitView();
  const TPLPlotAxis& time = form.PlotBox().FirstXAxis();
  const TPLPlotAxis& ramp = *form.PlotBox().Graphs()[0]->YAxis;
  const double time_span = time.Span;  // about 0.1 s: a tenth of a zoom is below 0.01
  const double ramp_span = ramp.Span;
  // The drag starts a selection, and the zoom is applied at the release. The short drag comes
  // first, to show that it changes nothing.
  form.MouseDown(mbLeft, 0, 200, 100);
  ASSERT_TRUE(form.Selecting());
  form.MouseMove(0, 202, 102);  // two pixels: no zoom
  form.MouseUp(mbLeft, 202, 102);
  EXPECT_DOUBLE_EQ(ramp.Span, ramp_span);
  form.MouseDown(mbLeft, 0, 200, 100);
  form.MouseMove(0, 300, 200);
  form.MouseUp(mbLeft, 300, 200);
  EXPECT_LT(ramp.Span, ramp_span);
  // After the zoom the axis is still divided into ten steps.
  EXPECT_DOUBLE_EQ(ramp.TickStep * 10, ramp.Span);
  // The fitted time axis already has a step of 0.01, so any narrowing would go below the limit and
  // the axis is left alone.
  EXPECT_DOUBLE_EQ(time.Span, time_span);
  EXPECT_FALSE(form.Selecting());
}

TEST_F(OsciGraphViewTest, ShiftDragPansTheTimeByTheDraggedPartOfTheGrid) {
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  form.FitView();
  const TPLPlotAxis& time = form.PlotBox().FirstXAxis();
  const double start = time.Start;
  const double span = time.Span;
  const double grid = form.PlotBox().Grid().Width;
  // The button is not released before the check: a pan takes effect during the move.
  form.MouseDown(mbLeft, ssShift, 300, 200);
  form.MouseMove(ssShift, 260, 200);
  // Dragging 40 pixels to the left shows later times, so the start grows by the part of the grid
  // width that was dragged, times the span. UnscaleX brings the pixels to the unit of the grid
  // width.
  EXPECT_NEAR(time.Start, start + form.ViewControl->UnscaleX(40) / grid * span, 1e-12);
  EXPECT_DOUBLE_EQ(time.Span, span);
}

TEST_F(OsciGraphViewTest, RecallIsDisabledBeforeASaveAndThenRestoresTheSavedAxes) {
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  form.FitView();
  // Enabled is read only after Update, which works out the action's state anew.
  form.RecallDisplaxAct->Update();
  EXPECT_FALSE(form.RecallDisplaxAct->Enabled());
  form.SaveDisplayAct->Update();
  ASSERT_TRUE(form.SaveDisplayAct->Enabled());
  form.SaveDisplayAct->Execute();
  // References to the live axes, so that the comparisons below read their current values; the
  // vector holds copies from the moment of the save.
  const TPLPlotAxis& time = form.PlotBox().FirstXAxis();
  const TPLPlotAxis& ramp = *form.PlotBox().Graphs()[0]->YAxis;
  const std::vector<double> saved = {time.Start, time.Span, ramp.Start, ramp.Span};
  form.MouseDown(mbLeft, 0, 200, 100);  // a zoom into the ramp
  form.MouseMove(0, 300, 200);
  form.MouseUp(mbLeft, 300, 200);
  form.MouseDown(mbLeft, ssShift, 300, 200);  // a pan along the time
  form.MouseMove(ssShift, 260, 200);
  form.MouseUp(mbLeft, 260, 200);
  form.ChEnableBtn[0]->SetDown(false);
  form.ChEnableBtnClick(0);
  // Makes sure that something really moved; otherwise a recall that does nothing would pass.
  ASSERT_NE((std::vector<double>{time.Start, time.Span, ramp.Start, ramp.Span}), saved);
  form.RecallDisplaxAct->Update();
  ASSERT_TRUE(form.RecallDisplaxAct->Enabled());
  form.RecallDisplaxAct->Execute();
  // Compared exactly: the recall has to bring back the stored values without rounding.
  EXPECT_EQ((std::vector<double>{time.Start, time.Span, ramp.Start, ramp.Span}), saved);
  EXPECT_TRUE(form.ChEnableBtn[0]->Down());
  EXPECT_TRUE(form.PlotBox().Graphs()[0]->Visible);
}

// The save dialog answers with a name as the program writes paths, drive letter and all.
TEST_F(OsciGraphViewTest, ExportWritesTheRecordingsCsvToTheChosenFile) {
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  form.ExportAct->Update();
  ASSERT_TRUE(form.ExportAct->Enabled());
  test::TTempFolder folder;
  dialogs_.ExpectFileDialog("C:" + ProgramPath(folder.Path("Ramp.csv")));
  form.ExportAct->Execute();
  std::ostringstream csv;
  // The expected text comes from the client's own writer. The test is about the way into the file,
  // and of the content itself it checks only the number of lines.
  client_->WriteCsv(csv);
  const std::string expected = csv.str();
  std::ifstream file(folder.Path("Ramp.csv"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 101);  // a header, the samples
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(OsciGraphViewTest, AnExportIntoAMissingFolderIsShown) {
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  test::TTempFolder folder;
  // The subfolder is never created, so opening the file for writing fails.
  dialogs_.ExpectFileDialog(ProgramPath(folder.Path("missing/Ramp.csv")));
  dialogs_.ExpectMessage("Cannot create file", mrOk);
  form.ExportActExecute();
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(OsciGraphViewTest, ImportLoadsAStoredRecording) {
  TOsciGraphView& form = Show();
  dialogs_.ExpectFileDialog("C:" + DataPath("scope/recording.tvo"));
  form.ImportActExecute();
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_TRUE(client_->HasData);
  EXPECT_EQ(client_->Comment, "Four channels");
  // The file's own sample count has replaced the 100 that the fixture set.
  EXPECT_EQ(client_->Settings->NrOfSamples, 5);
}

// The file fails at its last channel's values, after its settings and first channels were read.
TEST_F(OsciGraphViewTest, AnImportThatFailsIsShownAndLeavesTheSetupAsItWas) {
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  auto csv = [this] {
    std::ostringstream out;
    client_->WriteCsv(out);
    return out.str();
  };
  // Taken before the import and compared at the end, so the recorded values are covered as well as
  // the settings.
  const std::string recorded = csv();
  std::ifstream good(std::string(test::kTestDataFolder) + "/scope/recording.tvo", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(good), {});
  const std::string last_values = "[A 0.0 1.0 1.0 0.0 1.0 ]";
  // Without this check a changed data file would make replace throw, and the cause would be harder
  // to see.
  ASSERT_NE(text.find(last_values), std::string::npos);
  // A quoted text stands where a number belongs, so reading breaks off there.
  text.replace(text.find(last_values), last_values.size(), "[A 0.0 'one' ]");
  test::TTempFolder folder;
  std::ofstream(folder.Path("bad.tvo"), std::ios::binary) << text;
  dialogs_.ExpectFileDialog(ProgramPath(folder.Path("bad.tvo")));
  dialogs_.ExpectMessage("", mrOk);
  form.ImportActExecute();
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(client_->Comment, "");
  // Still the fixture's count and not the 5 of the file, although the settings were read before
  // the failure.
  EXPECT_EQ(client_->Settings->NrOfSamples, 100);
  EXPECT_EQ(csv(), recorded);
}

TEST_F(OsciGraphViewTest, AStartAfterAVariableUpdateAsksOnChangedVariablesUntilIgnored) {
  TOsciGraphView& form = Show();
  TVariableService& variables = Variables(device_);
  // A second client of the variable provider that only counts the updates it is told of.
  TServiceClient probe;
  int updates = 0;
  probe.OnUpdate = [&updates](TServiceClient&) { ++updates; };
  probe.Connect(variables.Provider());
  const auto update_variables = [&] {
    // The count is noted before the update, and the lambda then runs the scope until the count has
    // risen. A failed ASSERT in here leaves the lambda, not the whole test.
    const int before = updates;
    variables.Provider().BeginUpdate();
    variables.Provider().EndOfUpdate();
    ASSERT_TRUE(RunScope([&] { return updates > before; }));
  };
  const auto start = [&] {
    form.StartStopActUpdate();
    form.StartStopActExecute();
    ASSERT_TRUE(RunScope([this] { return client_->State == ocsIdle && client_->HasData; }));
    // Cleared so that the next start waits for a new recording; with the old flag the wait could
    // end before anything was started.
    client_->HasData = false;
  };
  update_variables();
  start();  // the variables are as the drive defines them: no question
  // Now the settings name the variable differently from the drive, which the next update brings to
  // light.
  client_->Settings->GetChannel(0).VarCaption = "Renamed on the drive";
  update_variables();
  dialogs_.ExpectMessage("Variables in the oscilloscope settings are changed.\r\nDo you want to "
                         "change settings?",
                         mrIgnore);
  start();
  start();  // ignored until the next update
  update_variables();
  // A new update ends the effect of the earlier answer, so the question is asked again. In both
  // cases the ignored question still lets the recording run, as start waits for data.
  dialogs_.ExpectMessage("Variables in the oscilloscope settings are changed.", mrIgnore);
  start();
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(OsciGraphViewTest, PrintsThePlotOverASummaryOfTheSettingsOnOnePage) {
  ASSERT_EQ(Measure(*client_).back(), oscDataReady);
  TOsciGraphView& form = Show();
  // A cast to a reference throws if the application has another printer, so the test cannot go on
  // with a null one.
  auto& printer = dynamic_cast<TRecordingPrinter&>(application_.Printer());
  TActionList actions(nullptr);
  TAction print(&actions);
  // The action belongs to no form; the view has to recognise it by this tag.
  print.Tag = 15;
  bool handled = false;
  view_->UpdateAction(print, handled);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(print.Enabled());
  // First the print dialog is cancelled: the action counts as handled, yet no job is printed.
  dialogs_.ExpectPrintDialog(false);
  handled = false;
  view_->ExecuteAction(print, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(printer.JobsEnded(), 0);
  dialogs_.ExpectPrintDialog(true);
  view_->ExecuteAction(print, handled);
  ASSERT_EQ(printer.JobsEnded(), 1);
  EXPECT_EQ(printer.JobTitle(), device_.Caption() + "/Oscilloscopes: Default");
  const std::vector<TRecordingPrinter::TPage> pages = printer.Pages();
  ASSERT_EQ(pages.size(), 1u);
  std::string texts;
  int lines = 0;
  for (const auto& record : pages[0]) {
    if (record.Kind == TRecordingCanvas::rkText) texts += record.Text + "|";
    lines += record.Kind == TRecordingCanvas::rkLine && record.Pen.Color == clRed;
  }
  // The printed summary records its words one by one, so a bar stands between words and not only
  // between fields.
  for (const std::string& text : {std::string("Oscilloscope:|Default|"), std::string("Page|1/1|"),
                                  std::string("Recording|time:|61.8552ms|"),  // 99 x 2 x 312.4 µs
                                  std::string("Trigger|condition:|None|"),
                                  std::string("Channel|1:|Scope|-|Ramp|")}) {
    EXPECT_NE(texts.find(text), std::string::npos) << text << " in " << texts;
  }
  // The curve on paper has a line between each two samples, as on the screen.
  EXPECT_EQ(lines, client_->GetChanData(0).GetNumberOfValues() - 1);
  EXPECT_EQ(form.PlotBox().Width, form.Legend().Width);  // laid out for the screen again
  EXPECT_EQ(dialogs_.Verify(), "");
}

// Ctrl+E edits the properties, also where the window's panel shows in the main window.
TEST_F(OsciGraphViewTest, EditPropertiesRenamesInTheTurnAndKeepsATwoLineComment) {
  TSetNameDlg dialog{nullptr};
  // The program reaches the dialog through this global pointer, which therefore has to point to
  // the local dialog before the key is pressed.
  SetNameDlg = &dialog;
  client_->Comment = "first\r\nsecond";
  TOsciGraphView& form = Show();
  // The callback plays the user while the dialog is open. It changes only the name, so the comment
  // must come through the dialog with its line break intact.
  dialogs_.ExpectModal("SetNameDlg", [&dialog](TForm&) {
    dialog.NameEdt->UserEditText("Renamed");
    dialog.OKBtn->Click();
  });
  TForm main_window(nullptr);
  TWinControl* parent = form.Panel->Parent();
  // The panel is moved into another window, away from its own form, so the shortcut has to work
  // through the panel itself.
  form.Panel->SetParent(&main_window);
  EXPECT_TRUE(form.Panel->UserKeyDown('E', ssCtrl));
  form.Panel->SetParent(parent);  // out of the window before it goes
  // The new name may arrive only while the scope runs on, so the test waits for it.
  EXPECT_TRUE(RunScope([this] { return client_->Name == "Renamed"; }));
  EXPECT_EQ(client_->Comment, "first\r\nsecond");
  EXPECT_EQ(dialogs_.Verify(), "");
  // The local dialog is about to be destroyed, and the global must not keep pointing to it.
  SetNameDlg = nullptr;
}

}  // namespace
}  // namespace tav
