// Fuzz target: texts and values from outside (parameter names, drive strings, recorded signals)
// laid out and printed: marked-up text in the body, a table cell and the header, on a page and
// in boxes of any size, and a plot box whose axis range, ticks and points come from the input.
// Laying out and printing must end without a crash, an exception or an endless loop.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tools/layout/context/pl_print_context.h"
#include "tools/layout/document/pl_document.h"
#include "tools/layout/document/pl_table.h"
#include "tools/layout/plot/pl_plot_box.h"
#include "ui/printing/recording_printer.h"

namespace {

using namespace tav;

double Real(fuzz::FuzzInput& input) {
  const std::string bytes = input.Bytes(sizeof(double));
  double value = 0;
  std::memcpy(&value, bytes.data(), bytes.size());
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  TRecordingPrinter printer;
  TPLPrintContext context(printer);
  context.SetupPrinter(100);
  auto document = MakeRef<TPLDocument>();
  document->PageHeight = 2000 + input.Byte() * 200;
  document->TabWidth = input.Byte() * 10;
  document->AddFont("Sans", 100 + input.Byte() * 10, 0);
  document->AddFont("Sans", 300, fsBold);
  document->AddPen(0);
  document->AddPen(20);
  TPLFlowBox& body = document->GetBody();
  body.Alignment = input.Byte() % 3;

  auto plot = MakeRef<TPLPlotBox>();
  plot->Width = input.Byte() * 100;
  plot->Height = input.Byte() * 100;
  TPLPlotAxis& axis = plot->FirstXAxis();
  axis.Start = Real(input);
  axis.Span = Real(input);
  axis.TickOrigin = Real(input);
  axis.TickStep = Real(input);
  const double points[] = {Real(input), Real(input), Real(input), Real(input)};
  TPLPlotGraph& graph = plot->AddGraph();
  size_t next = 0;
  auto point = [&](TPLPlotGraph&, double& x, double& y, bool& done) {
    done = next + 1 >= std::size(points);
    if (done) return;
    x = points[next];
    y = points[next + 1];
    next += 2;
  };
  graph.OnFirstPoint = point;
  graph.OnNextPoint = point;
  body.AddBox(*plot);

  const std::string text = input.Bytes(size);
  document->Header().AddText(text);
  body.AddText(text);
  TPLTable table(body, 3, 1 + static_cast<int32_t>(text.size()) * 37);
  table.GetBorder().SetLines(1, 1, 1, 1);
  table.FontIndex = 1;
  table.NewCell().AddText(text);
  table.NewCell().AddWord(text);

  context.SetDocument(document.Get());
  context.BeginPrint();
  context.FinishPrint();
  return 0;
}
