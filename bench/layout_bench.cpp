// Printing a generated document of 10,000 lines (about 250 pages, two fonts, tabs) to the
// recording printer, beside a bare loop that measures and draws the same words once on the same
// canvas; and a plot graph of 1,000,000 callback points, beside a bare MoveTo/LineTo loop that
// maps the same points onto the same canvas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/layout/context/pl_print_context.h"
#include "tools/layout/document/pl_document.h"
#include "tools/layout/plot/pl_plot_box.h"
#include "ui/printing/recording_printer.h"

namespace tav {
namespace {

constexpr int kLines = 10000;
constexpr int kPoints = 1000000;

// The words of a line and the font each is in; a tab is the word "\t".
struct TWord {
  std::string text;
  int32_t font;
};

std::vector<std::vector<TWord>> Lines() {
  std::vector<std::vector<TWord>> lines(kLines);
  for (int i = 0; i < kLines; ++i) {
    lines[i] = {{"Parameter", 1},     {std::to_string(1000 + i), 1}, {"\t", 0},
                {"Actuator", 0},      {"current", 0},                {"limit", 0},
                {"\t", 0},            {std::to_string(i % 97) + ".5", 0}, {"A", 0}};
  }
  return lines;
}

TRef<TPLDocument> Document(const std::vector<std::vector<TWord>>& lines) {
  auto document = MakeRef<TPLDocument>();
  document->AddFont("Sans", 600, 0);
  document->AddFont("Sans", 600, fsBold);
  document->Header().AddText("Parameters of drive COM1");
  TPLFlowBox& body = document->GetBody();
  for (const std::vector<TWord>& line : lines) {
    for (const TWord& word : line) {
      if (word.text == "\t") {
        body.AddTabs(1);
      } else {
        body.FontIndex = word.font;
        body.AddWord(word.text);
      }
    }
    body.AddBreak();
  }
  return document;
}

void BM_PrintDocument(benchmark::State& state) {
  TRecordingPrinter printer;
  TPLPrintContext context(printer);
  context.SetupPrinter(100);
  const TRef<TPLDocument> document = Document(Lines());
  context.SetDocument(document.Get());
  for (auto _ : state) {
    context.BeginPrint();
    context.FinishPrint();
  }
  state.counters["pages"] = document->GetPageCount();
}
BENCHMARK(BM_PrintDocument)->Unit(benchmark::kMillisecond);

// Each word measured once and drawn once, in its font, a line of them per line of text.
void BM_BareWordLoop(benchmark::State& state) {
  TRecordingPrinter printer;
  const std::vector<std::vector<TWord>> lines = Lines();
  TFont fonts[2] = {{"Sans", 14, clBlack, 0}, {"Sans", 14, clBlack, fsBold}};
  for (auto _ : state) {
    printer.BeginDoc();
    TCanvas& canvas = printer.Canvas();
    int y = 0;
    for (const std::vector<TWord>& line : lines) {
      int x = 0;
      for (const TWord& word : line) {
        if (word.text == "\t") continue;
        canvas.Font = fonts[word.font];
        const int width = canvas.TextWidth(word.text);
        canvas.TextOut(x, y, word.text);
        x += width;
      }
      y += 10;
    }
    printer.EndDoc();
  }
}
BENCHMARK(BM_BareWordLoop)->Unit(benchmark::kMillisecond);

// A canvas that only sums where lines go, so that drawing costs next to nothing.
class TSummingCanvas : public TCanvas {
 public:
  void Line(int, int, int x2, int y2) override { sum += x2 + y2; }
  void Rectangle(const TRect&) override {}
  void FillRect(const TRect&) override {}
  void Ellipse(const TRect&) override {}
  void TextOut(int, int, const std::string&) override {}
  int TextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 8; }
  int TextHeight(const std::string&) override { return 16; }
  TTextMetric TextMetrics() override { return {16, 13, 2}; }
  int PixelsPerInchY() override { return 96; }
  void Draw(int, int, const TImageList&, int) override {}
  void DrawPicture(int, int, const TPicture&) override {}
  void StretchDraw(const TRect&, const TPicture&) override {}
  void SetClipRect(const TRect&) override {}
  void ResetClip() override {}
  void DrawFocusRect(const TRect&) override {}
  int64_t sum = 0;
};

std::vector<double> Signal() {
  std::vector<double> values(kPoints);
  for (int i = 0; i < kPoints; ++i) values[i] = std::sin(i * 0.001);
  return values;
}

void BM_PlotGraph(benchmark::State& state) {
  const std::vector<double> signal = Signal();
  TSummingCanvas canvas;
  TPLContext context;
  context.SetCanvas(&canvas);
  auto document = MakeRef<TPLDocument>();
  document->AddFont("Sans", 10, 0);
  document->AddPen(0);
  document->AddPen(0);
  auto plot = MakeRef<TPLPlotBox>();
  plot->Width = 1000;
  plot->Height = 500;
  plot->FirstXAxis().Span = kPoints;
  plot->FirstYAxis().Start = -1;
  plot->FirstYAxis().Span = 2;
  document->GetBody().AddBox(*plot);
  TPLPlotGraph& graph = plot->AddGraph();
  int next = 0;
  graph.OnFirstPoint = [&](TPLPlotGraph&, double& x, double& y, bool& done) {
    next = 0;
    x = 0;
    y = signal[0];
    done = false;
  };
  graph.OnNextPoint = [&](TPLPlotGraph&, double& x, double& y, bool& done) {
    done = ++next >= kPoints;
    if (done) return;
    x = next;
    y = signal[next];
  };
  context.SetDocument(document.Get());
  context.Layout();
  for (auto _ : state) {
    context.Draw();
    benchmark::DoNotOptimize(canvas.sum);
  }
}
BENCHMARK(BM_PlotGraph)->Unit(benchmark::kMillisecond);

// The same points mapped onto 1000 x 500 pixels by hand and joined.
void BM_BareLineLoop(benchmark::State& state) {
  const std::vector<double> signal = Signal();
  TSummingCanvas canvas;
  for (auto _ : state) {
    canvas.MoveTo(0, static_cast<int>(std::lround((1 - signal[0]) * 250)));
    for (int i = 1; i < kPoints; ++i) {
      canvas.LineTo(static_cast<int>(std::lround(i * 1000.0 / kPoints)),
                    static_cast<int>(std::lround((1 - signal[i]) * 250)));
    }
    benchmark::DoNotOptimize(canvas.sum);
  }
}
BENCHMARK(BM_BareLineLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
