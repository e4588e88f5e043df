/*
 * Paints a white sheet, 10 layout units wider and higher than the page, and draws the document
 * over it; without a document there is no sheet.
 */
#include "tools/layout/context/pl_view_context.h"

#include "tools/layout/document/pl_document.h"

namespace tav {

void TPLViewContext::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush = {clWhite, bsSolid};
  canvas.Pen = {clWhite, 1, psSolid, pmCopy};
  if (const TPLDocument* document = Document()) {
    Rectangle(0, 0, document->PageWidth + 10, document->PageHeight + 10);
  }
  Draw();
}

}  // namespace tav
