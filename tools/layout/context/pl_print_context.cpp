/*
 * Prints a layout document by pointing the layout context at the printer's canvas. SetupPrinter
 * derives the areas from the printer's capabilities, BeginPrint opens the job, and FinishPrint
 * lays out and draws the pages and then closes it. A job still open at destruction is aborted.
 */
#include "tools/layout/context/pl_print_context.h"

#include <cmath>

#include "runtime/exception.h"
#include "tools/layout/document/pl_document.h"
#include "ui/application.h"
#include "ui/printing/printer.h"

namespace tav {

TPLPrintContext::TPLPrintContext() : TPLPrintContext(RequireApplication().Printer()) {}

TPLPrintContext::TPLPrintContext(TPrinter& printer) : printer_(printer) {}

TPLPrintContext::~TPLPrintContext() { AbortPrint(); }

void TPLPrintContext::SetupPrinter(int32_t units_per_millimetre) {
  const TPrinterCapabilities caps = printer_.Capabilities();
  if (units_per_millimetre <= 0 || caps.HorzSize <= 0 || caps.VertSize <= 0 ||
      caps.HorzRes <= 0 || caps.VertRes <= 0) {
    throw Exception("TPLPrintContext.SetupPrinter: the printer tells no page size");
  }
  // With 4800 pixels on 200 mm and 10 units per mm this is 2.4 pixels per unit, so a physical
  // width of 5040 pixels becomes 2100 units.
  const double pixels_per_unit_x =
      static_cast<double>(caps.HorzRes) / caps.HorzSize / units_per_millimetre;
  const double pixels_per_unit_y =
      static_cast<double>(caps.VertRes) / caps.VertSize / units_per_millimetre;
  const TPoint page_size{static_cast<int32_t>(std::lround(caps.PhysicalWidth / pixels_per_unit_x)),
                           static_cast<int32_t>(std::lround(caps.PhysicalHeight / pixels_per_unit_y))};
  SetLogicalArea(page_size, {0, 0}, page_size);
  // The device origin is negative because pixel 0 lies at the printable area, inside the sheet's
  // edge.
  SetDeviceArea({-caps.PhysicalOffsetX, -caps.PhysicalOffsetY},
                {caps.PhysicalWidth - caps.PhysicalOffsetX, caps.PhysicalHeight - caps.PhysicalOffsetY});
}

void TPLPrintContext::BeginPrint() {
  if (printing_) throw Exception("already printing");
  printer_.BeginDoc();
  SetCanvas(&printer_.Canvas());
  printing_ = true;
}

void TPLPrintContext::FinishPrint() {
  if (!printing_) return;
  // Cleared first, so a failure below aborts the job once and the destructor does not repeat it.
  printing_ = false;
  try {
    Layout();
    const int32_t pages = Document() ? Document()->GetPageCount() : 0;
    for (int32_t page = 0; page < pages; ++page) {
      if (BeforePage) {
        BeforePage(page, pages);
        // The callback may change what is laid out, so the layout is redone. The page count stays
        // as taken before the loop.
        Layout();
      }
      SetPageIndex(page);
      Draw();
      if (page < pages - 1) printer_.NewPage();
    }
    printer_.EndDoc();
  } catch (...) {
    printer_.Abort();
    throw;
  }
}

void TPLPrintContext::AbortPrint() {
  if (printing_) printer_.Abort();
  printing_ = false;
}

void TPLPrintContext::Layout() {
  SetCanvas(&printer_.Canvas());
  TPLContext::Layout();
}

}  // namespace tav
