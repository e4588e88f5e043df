/*
 * Builds a one-page sample document in memory, with fixed text, table values and computed curves,
 * so that each rendering has the same content. SampleLayoutDocument adds the fonts and pens first,
 * then fills the header, the footer and the body. AddTable and AddPlot append to the same body, so
 * the order of the calls is the order on the page.
 */
#include "tests/form_png/layout_sample.h"

#include <cmath>
#include <memory>

#include "tools/layout/document/pl_table.h"
#include "tools/layout/plot/pl_plot_box.h"

namespace tav::form_png {

namespace {
// These indexes follow the order of the AddFont calls in SampleLayoutDocument: plain 350, bold
// 350, bold 550. A font added in between shifts them.
constexpr int32_t kText = 0;
constexpr int32_t kBold = 1;
constexpr int32_t kTitle = 2;
// The second pen added, the one of 15.
constexpr int32_t kLinePen = 1;

void AddTable(TPLDocument& document) {
  TPLFlowBox& body = document.GetBody();
  TPLTable table(body, 4, 3000);
  table.SetColumnWidth(0, 6000);
  TPLBorder& border = table.GetBorder();
  border.SetLines(kLinePen, kLinePen, kLinePen, kLinePen);
  border.LeftSpace = border.RightSpace = 100;
  border.TopSpace = border.BottomSpace = 60;
  const char* rows[][4] = {{"Parameter", "Value", "Unit", "UPID"},
                           {"Peak\\_current", "4.50", "A", "0x13A0"},
                           {"Maximal\\_speed", "2.000", "m/s", "0x13A4"},
                           {"Position\\_window", "0.050", "mm", "0x13B2"}};
  for (const auto& row : rows) {
    // The loop takes each row by reference, so its address equals that of the first row just once:
    // the headings are bold, the values plain.
    table.FontIndex = &row == &rows[0] ? kBold : kText;
    for (const char* cell : row) table.NewCell().AddText(cell);
  }
}

void AddPlot(TPLDocument& document) {
  auto plot = MakeRef<TPLPlotBox>();
  // The plot fills the width between the page's margins.
  plot->Width = document.PageWidth - document.LeftMargin - document.RightMargin;
  plot->Height = 8000;
  TPLPlotAxis& time = plot->FirstXAxis();
  time.Span = 100;
  time.TickStep = 20;
  time.Title = "Time [ms]";
  TPLPlotAxis& position = plot->FirstYAxis();
  position.Start = -10;
  position.Span = 20;
  position.TickStep = 5;
  position.Title = "Position [mm]";
  TPLPlotAxis& current = plot->AddAxis();
  current.Position = 1;
  current.Start = -5;
  current.Span = 10;
  current.TickStep = 2.5;
  current.Title = "Current [A]";
  current.Color = clRed;
  auto add_graph = [&plot](TPLPlotAxis& axis, TColor color, double amplitude, double phase) {
    TPLPlotGraph& graph = plot->AddGraph();
    graph.YAxis = &axis;
    graph.SetColor(color);
    graph.SetWidth(20);
    // The two callbacks share this counter and keep it alive after AddPlot has returned; each
    // graph has its own.
    auto step = std::make_shared<int>(0);
    auto point = [step, amplitude, phase](TPLPlotGraph&, double& x, double& y, bool& done) {
      // Steps 0 to 100 give 101 points; the call that finds the counter at 101 reports the end.
      done = *step > 100;
      x = *step;
      y = amplitude * std::sin(*step * 0.09 + phase);
      ++*step;
    };
    // Starting over at 0 lets the graph be walked through more than once.
    graph.OnFirstPoint = [step, point](TPLPlotGraph& g, double& x, double& y, bool& done) {
      *step = 0;
      point(g, x, y, done);
    };
    graph.OnNextPoint = point;
  };
  // The amplitudes stay inside the axes: 8 within -10 to 10, and 3 within -5 to 5 for the current.
  add_graph(position, clBlue, 8, 0);
  add_graph(current, clRed, 3, 1.2);
  document.GetBody().AddBox(*plot);
}
}  // namespace

TRef<TPLDocument> SampleLayoutDocument() {
  auto document = MakeRef<TPLDocument>();
  document->AddFont("Sans", 350, 0);
  document->AddFont("Sans", 350, fsBold);
  document->AddFont("Sans", 550, fsBold);
  document->AddPen(0);
  document->AddPen(15);

  TPLTextBox& header = document->Header();
  header.FontIndex = kTitle;
  header.Alignment = 1;
  header.AddText("Drive\\_COM1 Actuator setup");
  header.GetBorder().BottomSpace = 150;
  header.GetBorder().BottomPen = kLinePen;
  TPLTextBox& footer = document->Footer();
  footer.Alignment = 2;
  footer.AddText("Page 1 of 1");

  TPLFlowBox& body = document->GetBody();
  body.AddText("The actuator moves the load along its axis. Its");
  body.FontIndex = kBold;
  body.AddText("peak current");
  body.FontIndex = kText;
  body.AddText("and its");
  body.FontIndex = kBold;
  body.AddText("maximal speed");
  body.FontIndex = kText;
  body.AddText("limit what the drive asks of it; the table lists the values of this drive, the "
               "plot a recorded move.\r\r");
  body.AddText("Serial\\_number\t\t\t4711-0815\rFirmware\t\t\t\t2.5.1\r\r");
  AddTable(*document);
  body.AddText("\r");
  AddPlot(*document);
  return document;
}

}  // namespace tav::form_png
