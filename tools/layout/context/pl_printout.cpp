/*
 * Opens the print job and fits the document to the paper. The printer is set up first because the
 * page size is read back from the context.
 */
#include "tools/layout/context/pl_printout.h"

namespace tav {

TPLPrintout::TPLPrintout(TPrinter& printer, const TPLPrintoutStyle& style)
    : context_(printer), document_(MakeRef<TPLDocument>()) {
  context_.SetupPrinter(100);
  context_.BeginPrint();
  context_.SetDocument(document_.Get());
  TPLDocument& document = *document_;
  document.PageWidth = context_.PageWidth();
  document.PageHeight = context_.PageHeight();
  document.LeftMargin = 2000;
  document.RightMargin = 1000;
  document.TopMargin = document.BottomMargin = 1500;
  document.HeaderGap = document.FooterGap = 500;
  document.TabWidth = style.TabWidth;
  for (int32_t size : {style.SmallFontSize, style.LargeFontSize}) {
    document.AddFont("Arial", size, 0);
    document.AddFont("Arial", size, fsBold);
  }
  // Pen 0 cannot frame a box, since TPLClipBox::DrawBorder skips pen numbers of 0 or less.
  document.AddPen(0);
  document.AddPen(25);
}

}  // namespace tav
