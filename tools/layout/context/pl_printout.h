#pragma once

#include <cstdint>

#include "runtime/objects/ref_obj.h"
#include "tools/layout/context/pl_print_context.h"
#include "tools/layout/document/pl_document.h"

namespace tav {

class TPrinter;

// The font sizes and tab width of a printout's pages, in 1/100 mm.
struct TPLPrintoutStyle {
  int32_t SmallFontSize = 300;
  int32_t LargeFontSize = 400;
  int32_t TabWidth = 400;
};

// A print job of one document on the printer's paper in 1/100 mm: margins of 20 mm left, 10 mm
// right and 15 mm top and bottom, 5 mm between the body and its header and footer. Its fonts are
// Arial in the style's sizes (0 small, 1 small bold, 2 large, 3 large bold), its pens 0 a hairline
// and 1 a quarter millimetre. A printout left unfinished, by an exception too, aborts its job.
class TPLPrintout {
 public:
  // Opens the job; raises when the printer tells no page size.
  explicit TPLPrintout(TPrinter& printer, const TPLPrintoutStyle& style = {});

  TPLPrintContext& Context() { return context_; }
  TPLDocument& Document() const { return *document_; }

  // Lays the document out and prints every page.
  void Finish() { context_.FinishPrint(); }

 private:
  TPLPrintContext context_;
  TRef<TPLDocument> document_;
};

}  // namespace tav
