// A repaint of the oscilloscope graph window's plot: four channels of 65535 samples (the most a
// setup records) fed by the channel viewers through the plot box and the view control onto the Qt
// canvas of an offscreen 1600 x 900 image; beside it a bare loop that draws the same points,
// mapped to pixels beforehand, as one polyline per channel on the same canvas.
#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtWidgets/QApplication>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "scope/forms/chan_data_viewer.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/recording/chan_data.h"
#include "tools/layout/context/pl_view_control.h"
#include "tools/layout/document/pl_document.h"
#include "tools/layout/plot/pl_plot_box.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/qt/qt_back_end.h"
#include "ui/qt/qt_canvas.h"

namespace tav {
namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kSamples = 65535;
constexpr int kChannels = 4;
constexpr double kIncrement = 312.4e-6;
constexpr std::array<TColor, kChannels> kColors = {clRed, clBlue, clGreen, clMaroon};

// The Qt back end on the offscreen platform, for the fonts the plot's labels measure; one for
// the process, as Qt wants one application. It is never freed: among the exit handlers Qt's
// application would end after the statics its fonts use.
class TQtRun {
 public:
  static void Start() { [[maybe_unused]] static const TQtRun* const run = new TQtRun; }

 private:
  TQtRun() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    back_end_ = std::make_unique<TQtBackEnd>(application_);
  }

  TApplication application_;
  std::unique_ptr<TQtBackEnd> back_end_;
};

// Four recorded signals: a ramp, a sine, a square and noise-like steps.
std::array<std::unique_ptr<TChanData>, kChannels> Recording() {
  std::array<std::unique_ptr<TChanData>, kChannels> channels;
  for (int c = 0; c < kChannels; ++c) {
    auto data = std::make_unique<TChanData>();
    data->SetNumberOfValues(kSamples);
    data->XIncrement = kIncrement;
    for (int i = 0; i < kSamples; ++i) {
      const int32_t values[kChannels] = {i, static_cast<int32_t>(1000 * std::sin(i * 0.002)),
                                         (i / 5000) % 2 ? 800 : -800, (i * 7919) % 1500 - 750};
      data->SetData(i, values[c]);
    }
    channels[c] = std::move(data);
  }
  return channels;
}

// The plot of the graph window: its document, a plot box of four graphs, each on its own Y axis
// fitted to its channel, fed by a channel viewer, and the view control that paints it.
class TScopePlot {
 public:
  TScopePlot() : channels_(Recording()), control_(new TPLViewControl(&form_)) {
    document_ = MakeRef<TPLDocument>();
    document_->AddFont("Arial", 300, 0);
    document_->AddPen(0);
    document_->AddPen(10);
    plot_ = MakeRef<TPLPlotBox>();
    document_->GetBody().AddBox(*plot_);
    TOsciGraphView::ScaleAxis(plot_->FirstXAxis(), 10, 0, (kSamples - 1) * kIncrement);
    for (int c = 0; c < kChannels; ++c) {
      TPLPlotGraph& graph = plot_->AddGraph();
      if (c > 0) graph.YAxis = &plot_->AddAxis();
      graph.Visible = true;
      graph.SetColor(kColors[c]);
      graph.SetWidth(40);
      double max = 0;
      double min = 0;
      channels_[c]->GetMaxMin(max, min);
      TOsciGraphView::ScaleAxis(*graph.YAxis, 10, min, max);
      viewers_[c].AttachGraph(graph);
      viewers_[c].ChanData = channels_[c].get();
    }
    form_.SetClientSize(kWidth, kHeight);
    control_->SetParent(&form_);
    control_->SetBounds(0, 0, kWidth, kHeight);
    control_->SetDocument(document_.Get());
    control_->SetScale(1000, 38);  // a centimetre at 96 pixels per inch, as the window has it
    control_->ScrollTo(0, 0);
    document_->PageWidth = control_->GetVisibleWidth();
    document_->PageHeight = control_->GetVisibleHeight();
    document_->HeaderGap = document_->FooterGap = 0;
    document_->LeftMargin = 400;
    document_->TopMargin = 100;
    document_->RightMargin = document_->BottomMargin = 0;
    control_->Layout();
    plot_->SetWidth(document_->GetBody().Width - 50);
    plot_->SetHeight(document_->GetBody().Height - TOsciGraphView::kLegendHeight);
    control_->Layout();
  }

  void Paint(TCanvas& canvas) { control_->UserPaint(canvas); }
  const TChanData& Channel(int c) const { return *channels_[c]; }
  const TPLPlotBox& Plot() const { return *plot_; }
  TPLViewControl& Control() { return *control_; }

 private:
  std::array<std::unique_ptr<TChanData>, kChannels> channels_;
  std::array<TChanDataViewer, kChannels> viewers_;
  TRef<TPLDocument> document_;
  TRef<TPLPlotBox> plot_;
  TForm form_{nullptr};
  TPLViewControl* control_;  // the form's
};

void BM_ScopeRedraw(benchmark::State& state) {
  TQtRun::Start();
  TScopePlot plot;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    plot.Paint(canvas);
  }
  state.counters["points"] = kChannels * kSamples;
}
BENCHMARK(BM_ScopeRedraw)->Unit(benchmark::kMillisecond);

// The same points, mapped to the plot's pixels beforehand, each channel one polyline in the
// graph's pen, over a white image.
void BM_BarePolylines(benchmark::State& state) {
  TQtRun::Start();
  TScopePlot plot;
  const TPLPlotBox& box = plot.Plot();
  TPLViewControl& control = plot.Control();
  const TPLPlotAxis& time = box.FirstXAxis();
  std::array<QPolygon, kChannels> polylines;
  for (int c = 0; c < kChannels; ++c) {
    const TPLPlotAxis& y_axis = *box.Graphs()[c]->YAxis;
    polylines[c].reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
      const double x = box.Grid().Left + (i * kIncrement - time.Start) / time.Span * box.Grid().Width;
      const double y = box.Grid().Top + box.Grid().Height -
                       (plot.Channel(c).GetData(i) - y_axis.Start) / y_axis.Span * box.Grid().Height;
      polylines[c].append(QPoint(control.ScaleX(static_cast<int32_t>(std::lround(x))),
                                 control.ScaleY(static_cast<int32_t>(std::lround(y)))));
    }
  }
  const int pen_width = control.ScaleX(40);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(0, 0, kWidth, kHeight, Qt::white);
    for (int c = 0; c < kChannels; ++c) {
      QPen pen(QColor(GetRValue(kColors[c]), GetGValue(kColors[c]), GetBValue(kColors[c])));
      pen.setWidth(pen_width);
      painter.setPen(pen);
      painter.drawPolyline(polylines[c]);
    }
  }
  state.counters["points"] = kChannels * kSamples;
}
BENCHMARK(BM_BarePolylines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
